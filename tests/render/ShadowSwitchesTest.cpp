// The sun's and the mesh renderers' shadow switches, as scene files set them.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "support/TempContent.h"

namespace {

using namespace ca;

// Sun and Box leave the shadow keys out and so test the defaults, while Shade and Glass set them
// explicitly.
TEST(ShadowSwitches, OnUnlessTheSceneFileSwitchesThemOff) {
  TempContent content;
  content.scene("S", R"({"objects": [
      {"name": "Sun", "components": [{"type": "Light"}]},
      {"name": "Shade", "components": [{"type": "Light", "shadows": "None"}]},
      {"name": "Box", "components": [{"type": "MeshRenderer"}]},
      {"name": "Glass", "components": [{"type": "MeshRenderer", "castShadows": false, "receiveShadows": false}]}]})");
  // The engine is declared after content and so is destroyed before the folder is removed.
  Engine engine{Engine::Settings{content.dir()}};
  engine.scenes().loadNow("S");
  // A light without the key gets soft shadows, not merely some value other than None.
  EXPECT_EQ(GameObject::Find("Sun")->GetComponent<Light>()->shadows, LightShadows::Soft);
  EXPECT_EQ(GameObject::Find("Shade")->GetComponent<Light>()->shadows, LightShadows::None);
  auto* box = GameObject::Find("Box")->GetComponent<MeshRenderer>();
  EXPECT_TRUE(box->castShadows);
  EXPECT_TRUE(box->receiveShadows);
  auto* glass = GameObject::Find("Glass")->GetComponent<MeshRenderer>();
  EXPECT_FALSE(glass->castShadows);
  EXPECT_FALSE(glass->receiveShadows);
  // A value the loader does not accept makes the whole scene load throw instead of falling back to
  // the default. Any type derived from std::exception satisfies the check.
  content.scene("Bad", R"({"objects": [{"name": "Sun", "components": [{"type": "Light", "shadows": "Hard"}]}]})");
  EXPECT_THROW(engine.scenes().loadNow("Bad"), std::exception);
}

}  // namespace

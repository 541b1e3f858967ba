// A course's long ramp deck in a real window: the strips its mesh is cut
// into draw the surface the plain cube draws, in the courses' own haze.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/Engine.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlWindow.h"
#include "engine/render/gl/GlRenderer.h"
#include "support/Display.h"

using namespace ca;

namespace {

// The tallest tower's way up (55 m over 210 m: 217 m along the slope, 32
// strips), red and black checks in the sun, a rail's shadow along its side,
// seen from its foot as a car on it sees it. Drawn from the plain cube, the
// deck takes the haze per pixel (its top is two triangles 217 m long); from
// the strips, per vertex. Both pictures alike to a level or two of colour
// anywhere: a strip's corners lie exactly where its texture coordinates say
// (rounded, the checks' edges would move by a pixel).
TEST(LongDeck, ItsStripsDrawWhatTheCubeDraws) {
  CA_SKIP_WITHOUT_DISPLAY();
  auto window = SdlWindow::Open({"deck test", 320, 180, false, false});
  ASSERT_TRUE(window);
  {
    gl::GlRenderer renderer(*window);
    ASSERT_TRUE(renderer.ok());
    renderer.setQuality(*RenderQuality::Named("high"));
    Engine engine{Engine::Settings{CA_CONTENT_DIR}};
    auto* settings = GameObject::Create("Env")->AddComponent<RenderSettings>();
    settings->fog = true;
    settings->fogColor = {0.79f, 0.86f, 0.92f, 1};
    settings->fogDensity = 0.0014f;
    settings->fogHeightFalloff = 0.01f;
    settings->fogMax = 0.92f;
    settings->fogStartDistance = 60;
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().setEulerAngles({50, 60, 0});
    sun->AddComponent<Light>();
    Camera* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->transform().setLocalPosition({0, 3, 4});
    cam->transform().setEulerAngles({-8, 0, 0});
    cam->farClipPlane = 1000;

    const float pitch = 14.676f, along = 217.08f;  // atan(55 / 210), and the slope's length
    auto piece = [&](const char* name, const char* material, Vector3 at, Vector3 size) {
      GameObject* o = GameObject::Create(name);
      o->transform().setLocalPosition(at);
      o->transform().setEulerAngles({-pitch, 0, 0});
      o->transform().setLocalScale(size);
      o->AddComponent<MeshFilter>()->mesh = AssetLoader<Mesh>::Load("Cube");
      auto* r = o->AddComponent<MeshRenderer>();
      r->material = AssetLoader<Material>::Load(material);
      r->isStatic = true;
      return o;
    };
    GameObject* deck = piece("Deck", "MegaRamp", {0, 27.5f, 105}, {12, 0.06f, along});
    piece("Rail", "Rail", {-6.25f, 27.9f, 105}, {0.5f, 1, along});
    deck->GetComponent<MeshRenderer>()->material->mainTexture = AssetLoader<Texture>::Load("MegaRamp3");

    auto draw = [&](const char* mesh) {
      deck->GetComponent<MeshFilter>()->mesh = AssetLoader<Mesh>::Load(mesh);
      deck->SetActive(false);  // batched again
      deck->SetActive(true);
      engine.addSystem(&renderer);
      engine.runFrame(1.0f / 60.0f);
      engine.removeSystem(&renderer);
      return renderer.Capture(1);
    };
    gl::GlRenderer::Picture cube = draw("Cube");
    const int cubeVertexFog = renderer.stats().vertexFog;
    gl::GlRenderer::Picture strips = draw("Cube32");
    EXPECT_GT(renderer.stats().vertexFog, cubeVertexFog) << "the deck's strips take the haze per vertex";
    EXPECT_GT(renderer.stats().shadowed, 0) << "the rail's shadow falls on the deck";

    ASSERT_EQ(cube.rgba.size(), strips.rgba.size());
    int most = 0, red = 0;
    for (size_t i = 0; i < cube.rgba.size(); i += 4) {
      for (size_t k = 0; k < 3; ++k) most = std::max(most, std::abs(cube.rgba[i + k] - strips.rgba[i + k]));
      red += cube.rgba[i] > cube.rgba[i + 2] + 60;
    }
    EXPECT_GT(red, 320 * 180 / 4) << "the deck's red checks fill much of the view";
    EXPECT_LE(most, 2) << "largest difference of a channel";
  }
  Screen::width = 1280;
  Screen::height = 720;
}

}  // namespace

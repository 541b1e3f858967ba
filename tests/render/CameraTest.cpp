// Which camera draws, per-layer cull distances, projections.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "support/TempContent.h"

namespace {

using namespace ca;

Camera* AddCamera(const char* name, float depth) {
  auto* c = GameObject::Create(name)->AddComponent<Camera>();
  c->depth = depth;
  return c;
}

TEST(Camera, TheLiveCameraOfHighestDepthDraws) {
  Engine engine;
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* low = AddCamera("Low", 0);
  Camera* high = AddCamera("High", 5);
  EXPECT_EQ(Camera::main(), high);
  high->setEnabled(false);
  EXPECT_EQ(Camera::main(), low);
  high->setEnabled(true);
  high->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), low);
  // Equal depths: the one switched on last wins (a story camera shown over the chase camera).
  Camera* story = AddCamera("Story", 0);
  EXPECT_EQ(Camera::main(), story);
  low->setEnabled(false);
  low->setEnabled(true);
  EXPECT_EQ(Camera::main(), low);
  GameObject::Destroy(&low->gameObject());
  engine.runFrame(1 / 60.f);
  EXPECT_EQ(Camera::main(), story);
  EXPECT_EQ(Camera::allCameras().size(), 1u);
}

TEST(Camera, LayerCullDistancesFromTheSceneWithZeroMeaningTheFarPlane) {
  TempContent content;
  content.scene("S", R"({"objects": [{"name": "Cam", "components": [{"type": "Camera", "farClipPlane": 500,
      "layerCullDistances": [0, 0, 0, 40, 0, 900]}]}]})");
  Engine engine{Engine::Settings{content.dir()}};
  engine.scenes().loadNow("S");
  Camera* c = GameObject::Find("Cam")->GetComponent<Camera>();
  EXPECT_EQ(c->cullDistance(0), 500);
  EXPECT_EQ(c->cullDistance(3), 40);
  EXPECT_EQ(c->cullDistance(5), 500);  // never beyond the far plane
  EXPECT_EQ(c->cullDistance(31), 500);
  c->layerCullDistances[14] = 120;
  EXPECT_EQ(c->cullDistance(14), 120);
  content.scene("Long", R"({"objects": [{"name": "Cam", "components": [{"type": "Camera",
      "layerCullDistances": [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1]}]}]})");
  EXPECT_THROW(engine.scenes().loadNow("Long"), std::exception);
}

TEST(Camera, ViewportPointsFollowThePose) {
  Engine engine;
  Camera* c = AddCamera("Cam", 0);
  c->transform().setLocalPosition({0, 0, -10});
  Vector3 centre = c->WorldToViewportPoint({0, 0, 0}, 16.0f / 9.0f);
  EXPECT_NEAR(centre.x, 0.5f, 1e-5);
  EXPECT_NEAR(centre.y, 0.5f, 1e-5);
  EXPECT_NEAR(centre.z, 10.0f, 1e-4);
  // +X is to the right and +Y up on screen; behind the camera is negative depth.
  EXPECT_GT(c->WorldToViewportPoint({1, 0, 0}, 1).x, 0.5f);
  EXPECT_GT(c->WorldToViewportPoint({0, 1, 0}, 1).y, 0.5f);
  EXPECT_LT(c->WorldToViewportPoint({0, 0, -20}, 1).z, 0);
  // Turned to face +X, a point on +X is in the middle.
  c->transform().setLocalPosition({});
  c->transform().setEulerAngles({0, 90, 0});
  Vector3 ahead = c->WorldToViewportPoint({10, 0, 0}, 1);
  EXPECT_NEAR(ahead.x, 0.5f, 1e-5);
  EXPECT_NEAR(ahead.z, 10.0f, 1e-4);
}

}  // namespace

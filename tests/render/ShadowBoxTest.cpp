// The square the sun's shadow map covers around the camera's view.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/ShadowBox.h"

namespace {

using namespace ca;

constexpr float kAspect = 16.0f / 9.0f, kDistance = 40.0f;
constexpr int kResolution = 2048;
const Quaternion kSun = Quaternion::Euler(50, -30, 0);

class ShadowBoxFit : public ::testing::Test {
 protected:
  Camera* camera = nullptr;
  void SetUp() override {
    camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->transform().setLocalPosition({3, 2, -5});
    camera->transform().setEulerAngles({20, 30, 0});
  }
  gl::ShadowBox fit() const { return gl::ShadowBox::Fit(kSun, *camera, kAspect, kDistance, kResolution); }
  Engine engine;
};

TEST_F(ShadowBoxFit, HoldsTheViewOutToTheShadowDistance) {
  gl::ShadowBox box = fit();
  const Transform& t = camera->transform();
  float tanY = std::tan(camera->fieldOfView * Mathf::Deg2Rad * 0.5f), tanX = tanY * kAspect;
  for (float d : {camera->nearClipPlane, 10.0f, kDistance})
    for (float sx : {-1.0f, 0.0f, 1.0f})
      for (float sy : {-1.0f, 0.0f, 1.0f}) {
        Vector3 p = t.position() + t.forward() * d + t.right() * (sx * tanX * d) + t.up() * (sy * tanY * d);
        Vector3 c = box.viewProjection.MultiplyPoint(p);
        EXPECT_LE(std::fabs(c.x), 1.0f) << d << " " << sx << " " << sy;
        EXPECT_LE(std::fabs(c.y), 1.0f) << d << " " << sx << " " << sy;
        EXPECT_GT(c.z, -1.0f);
        EXPECT_LT(c.z, 1.0f);
      }
  // Twice the distance away the view has left the square.
  Vector3 far = box.viewProjection.MultiplyPoint(t.position() + t.forward() * (3 * kDistance));
  EXPECT_GT(std::max(std::fabs(far.x), std::fabs(far.y)), 1.0f);
}

// A fixed point of the world keeps its place inside a texel while the camera
// moves or turns, so shadow edges do not crawl.
TEST_F(ShadowBoxFit, MovesInWholeTexelsAndKeepsItsSize) {
  const Vector3 world{7.3f, 0.4f, 11.9f};
  auto texel = [&](const gl::ShadowBox& box) {
    Vector3 c = box.viewProjection.MultiplyPoint(world);
    return Vector2{(c.x + 1) * 0.5f * kResolution, (c.y + 1) * 0.5f * kResolution};
  };
  gl::ShadowBox first = fit();
  Vector2 start = texel(first);
  struct Move {
    Vector3 by;
    float turn;  // degrees about the vertical
  };
  for (Move m : {Move{{0.013f, 0, 0.021f}, 0}, {{0.37f, 0.05f, -0.8f}, 0}, {{1.9f, 0, 2.3f}, 7}, {{-4.1f, 0.2f, 0.6f}, 25}}) {
    camera->transform().setLocalPosition(camera->transform().localPosition() + m.by);
    camera->transform().setEulerAngles(camera->transform().localEulerAngles() + Vector3{0, m.turn, 0});
    gl::ShadowBox box = fit();
    EXPECT_FLOAT_EQ(box.texelSize, first.texelSize);
    Vector2 now = texel(box);
    EXPECT_NEAR(now.x - start.x, std::round(now.x - start.x), 0.02f) << m.by.x << " " << m.turn;
    EXPECT_NEAR(now.y - start.y, std::round(now.y - start.y), 0.02f) << m.by.x << " " << m.turn;
  }
  // 40 m at 60° and 16:9 needs a square of about 95 m: under 5 cm a texel.
  EXPECT_LT(first.texelSize, 0.05f);
}

}  // namespace

// Ray casts: the closest collider, layer masks, triggers, compound children.
#include "PhysicsFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

using namespace ca;

TEST_F(PhysicsTest, RaycastFindsTheClosestColliderWithPointNormalAndDistance) {
  Box("Near", {0, 0, 5});
  Box("Far", {0, 0, 10});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Near");
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.0f)) << "out of reach";
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0}));
}

TEST_F(PhysicsTest, RaycastSkipsMaskedLayersAndTriggersWhenAsked) {
  GameObject* glass = Box("Glass", {0, 0, 3});
  glass->layer = Physics::IgnoreRaycastLayer;
  GameObject* zone = Box("Zone", {0, 0, 6});
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  Box("Wall", {0, 0, 9});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Zone") << "triggers are hit by default, the ignore layer is not";
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::Infinity, Physics::DefaultRaycastLayers,
                               QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->gameObject().name, "Wall");
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::Infinity, Physics::AllLayers));
  EXPECT_EQ(hit.collider->gameObject().name, "Glass");
}

TEST_F(PhysicsTest, RaycastNamesTheChildColliderOfABody) {
  auto* car = GameObject::Create("Car");
  car->transform().localPosition = {0, 0, 10};
  auto* rb = car->AddComponent<Rigidbody>();
  rb->useGravity = false;
  for (float x : {-2.0f, 2.0f}) {
    auto* part = GameObject::Create(x < 0 ? "Left" : "Right");
    part->transform().SetParent(&car->transform(), false);
    part->transform().localPosition = {x, 0, 0};
    part->AddComponent<BoxCollider>();
  }
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({2, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Right");
  EXPECT_EQ(hit.rigidbody, rb);
  EXPECT_EQ(hit.transform, &car->transform().Find("Right")->gameObject().transform());
  RaycastHit line;
  EXPECT_TRUE(Physics::Linecast({-2, 0, 0}, {-2, 0, 20}, line));
  EXPECT_EQ(line.collider->gameObject().name, "Left");
  EXPECT_FALSE(Physics::Linecast({-2, 0, 0}, {-2, 0, 5}, line));
}

TEST_F(PhysicsTest, RaycastOnALargeBoxIsExact) {
  Floor(2000);  // wheels cast short rays onto such floors
  for (Vector3 from : {Vector3{3, 0.6f, 7}, Vector3{300, 0.6f, -20}, Vector3{-900, 0.6f, 650}}) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(from, {0, -1, 0}, hit, 0.61f)) << from.x;
    EXPECT_NEAR(hit.distance, 0.6f, 1e-4f) << from.x;
    EXPECT_NEAR(hit.point.y, 0, 1e-4f) << from.x;
  }
}

TEST_F(PhysicsTest, StillCollidersFollowEverythingThatPlacesThem) {
  auto* top = GameObject::Create("Top");
  auto* mid = GameObject::Create("Mid");
  mid->transform().SetParent(&top->transform(), false);
  GameObject* wall = Box("Wall", {0, 0, 10});
  wall->transform().SetParent(&mid->transform(), false);
  auto* other = GameObject::Create("Other");
  other->transform().localPosition = {0, 0, 40};
  GameObject* car = Box("Car", {3, 0, 0}, {0.2f, 0.2f, 0.2f}, 1000);
  car->GetComponent<Rigidbody>()->useGravity = false;
  GameObject* bumper = Box("Bumper", {0, 0, 6});
  bumper->transform().SetParent(&car->transform(), false);
  // Where a ray along +z from `from` first meets something, after a step.
  auto hitZ = [&](Vector3 from) {
    Simulate(0.02f);
    RaycastHit hit;
    return Physics::Raycast(from, {0, 0, 1}, hit) ? hit.point.z : -1.0f;
  };
  EXPECT_NEAR(hitZ({0, 0, 0}), 9.5f, 1e-3f);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(hitZ({0, 0, 0}), 9.5f, 1e-3f) << "standing still";
  top->transform().localPosition.z = 5;
  EXPECT_NEAR(hitZ({0, 0, 0}), 14.5f, 1e-3f) << "the top parent moved";
  mid->transform().localScale = {1, 1, 2};
  EXPECT_NEAR(hitZ({0, 0, 0}), 24.0f, 1e-3f) << "a parent's scale moves and stretches it";
  wall->transform().SetParent(&other->transform(), false);
  EXPECT_NEAR(hitZ({0, 0, 0}), 49.5f, 1e-3f) << "under another parent";
  wall->transform().SetParent(&mid->transform(), false);
  EXPECT_NEAR(hitZ({0, 0, 0}), 24.0f, 1e-3f) << "and back under the first";
  EXPECT_NEAR(hitZ({3, 0, 0.5f}), 5.5f, 1e-3f);
  bumper->transform().localPosition.z = 8;
  EXPECT_NEAR(hitZ({3, 0, 0.5f}), 7.5f, 1e-3f) << "a child moved in its body";
}

// Ray casts: the closest collider, layer masks, triggers, compound children.
#include <functional>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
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
  glass->setLayer(Physics::IgnoreRaycastLayer);
  GameObject* zone = Box("Zone", {0, 0, 6});
  zone->GetComponent<BoxCollider>()->setIsTrigger(true);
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
  car->transform().setLocalPosition({0, 0, 10});
  auto* rb = car->AddComponent<Rigidbody>();
  rb->setUseGravity(false);
  for (float x : {-2.0f, 2.0f}) {
    auto* part = GameObject::Create(x < 0 ? "Left" : "Right");
    part->transform().SetParent(&car->transform(), false);
    part->transform().setLocalPosition({x, 0, 0});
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
  other->transform().setLocalPosition({0, 0, 40});
  GameObject* car = Box("Car", {3, 0, 0}, {0.2f, 0.2f, 0.2f}, 1000);
  car->GetComponent<Rigidbody>()->setUseGravity(false);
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
  top->transform().setLocalPosition({top->transform().localPosition().x, top->transform().localPosition().y, 5});
  EXPECT_NEAR(hitZ({0, 0, 0}), 14.5f, 1e-3f) << "the top parent moved";
  mid->transform().setLocalScale({1, 1, 2});
  EXPECT_NEAR(hitZ({0, 0, 0}), 24.0f, 1e-3f) << "a parent's scale moves and stretches it";
  wall->transform().SetParent(&other->transform(), false);
  EXPECT_NEAR(hitZ({0, 0, 0}), 49.5f, 1e-3f) << "under another parent";
  wall->transform().SetParent(&mid->transform(), false);
  EXPECT_NEAR(hitZ({0, 0, 0}), 24.0f, 1e-3f) << "and back under the first";
  EXPECT_NEAR(hitZ({3, 0, 0.5f}), 5.5f, 1e-3f);
  bumper->transform().setLocalPosition({bumper->transform().localPosition().x, bumper->transform().localPosition().y, 8});
  EXPECT_NEAR(hitZ({3, 0, 0.5f}), 7.5f, 1e-3f) << "a child moved in its body";
}

// A collider that has stood still is skipped by the step until something it
// is placed by is written: any parent of a short or a deep chain, one step
// or many after it settled, and its object's layer.
TEST_F(PhysicsTest, SettledCollidersWakeForAnyParentAndTheirLayer) {
  for (int depth : {1, 2, 4, 5, 7}) {
    float x = depth * 10.0f;  // each chain in a lane of its own
    std::vector<GameObject*> chain;
    for (int i = 0; i < depth; ++i) {
      chain.push_back(GameObject::Create("Link" + std::to_string(i)));
      if (i > 0) chain[i]->transform().SetParent(&chain[i - 1]->transform(), false);
    }
    chain[0]->transform().setLocalPosition({x, chain[0]->transform().localPosition().y, chain[0]->transform().localPosition().z});
    GameObject* wall = Box("Wall", {0, 0, 10});
    wall->transform().SetParent(&chain.back()->transform(), false);
    auto hitZ = [&](float seconds) {
      Simulate(seconds);
      RaycastHit hit;
      return Physics::Raycast({x, 0, 0}, {0, 0, 1}, hit) ? hit.point.z : -1.0f;
    };
    EXPECT_NEAR(hitZ(0.1f), 9.5f, 1e-3f) << depth;
    for (int i = 0; i < depth; ++i) {
      chain[i]->transform().setLocalPosition({chain[i]->transform().localPosition().x, chain[i]->transform().localPosition().y, 1});
      EXPECT_NEAR(hitZ(0.02f), 10.5f, 1e-3f) << "link " << i << " of " << depth << " moved";
      chain[i]->transform().setLocalPosition({chain[i]->transform().localPosition().x, chain[i]->transform().localPosition().y, 0});
      EXPECT_NEAR(hitZ(0.08f), 9.5f, 1e-3f) << "link " << i << " of " << depth << " moved back";
    }
  }
  // A crate rests on a floor; the floor, long settled, moves to a layer the
  // crate's does not collide with, and the crate falls through.
  constexpr int kCrates = 8, kThrough = 9;
  PhysicsWorld::Get().IgnoreLayerCollision(kCrates, kThrough);
  GameObject* floor = Box("Floor", {0, -20.5f, 0}, {10, 1, 10});
  GameObject* crate = Box("Crate", {0, -19.4f, 0}, Vector3::one(), 10);
  crate->setLayer(kCrates);
  Simulate(1);
  EXPECT_NEAR(crate->transform().position().y, -19.5f, 0.05f) << "resting on the floor";
  floor->setLayer(kThrough);
  Simulate(1);
  EXPECT_LT(crate->transform().position().y, -22) << "through the floor on a layer it does not meet";
}

// The step knows its resting colliders by their places in the world's list;
// when some leave or join, each place must still be its own collider's.
TEST_F(PhysicsTest, SettledCollidersKeepFollowingWhenOthersLeaveOrJoin) {
  constexpr int kWalls = 8;
  std::vector<GameObject*> walls;
  for (int i = 0; i < kWalls; ++i) walls.push_back(Box("Wall" + std::to_string(i), {i * 10.0f, 0, 10}));
  auto hitZ = [&](int lane) {
    RaycastHit hit;
    return Physics::Raycast({lane * 10.0f, 0, 0}, {0, 0, 1}, hit) ? hit.point.z : -1.0f;
  };
  // Each wall moved to z = 10 + lane + step and the rays read them all after a step.
  auto moveAllAndCheck = [&](float step, const char* what) {
    for (int i = 0; i < kWalls; ++i)
      if (walls[i]) walls[i]->transform().setLocalPosition({i * 10.0f, 0, 10 + i + step});
    Simulate(0.02f);
    for (int i = 0; i < kWalls; ++i) {
      if (!walls[i]) continue;
      EXPECT_NEAR(hitZ(i), 9.5f + i + step, 1e-3f) << what << ", wall " << i;
    }
  };
  Simulate(0.1f);
  moveAllAndCheck(0, "settled");
  Simulate(0.1f);
  GameObject::Destroy(walls[1]);  // those after it move up the world's list
  walls[1] = nullptr;
  Simulate(0.02f);
  moveAllAndCheck(1, "after one left");
  walls[3]->SetActive(false);  // leaves, and joins again at the end
  Simulate(0.02f);
  walls[3]->SetActive(true);
  Simulate(0.1f);
  moveAllAndCheck(2, "after one left and joined again");
  Box("Late", {100, 0, 10});
  Simulate(0.1f);
  moveAllAndCheck(3, "after a new one joined");
}

// A resting collider is woken by whatever writes what places it, however it
// is written: the world setters, a parent's, a re-parenting that keeps the
// world pose or the local one, and a move while it or its object was
// switched off.
TEST_F(PhysicsTest, RestingCollidersWakeForEveryWayTheyAreMoved) {
  GameObject* parent = GameObject::Create("Parent");
  GameObject* other = GameObject::Create("Other");
  other->transform().setLocalPosition({0, 0, 3});
  GameObject* wall = Box("Wall", {0, 0, 10});
  wall->transform().SetParent(&parent->transform(), false);
  auto hitZ = [&] {
    Simulate(0.1f);
    RaycastHit hit;
    return Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit) ? hit.point.z : -1.0f;
  };
  Transform& t = wall->transform();
  struct Case {
    const char* what;
    std::function<void()> write;
    float z;
  };
  const Case cases[] = {
      {"standing still", [] {}, 9.5f},
      {"setPosition", [&] { t.setPosition({0, 0, 12}); }, 11.5f},
      {"Translate", [&] { t.Translate({0, 0, 1}); }, 12.5f},
      {"SetPositionAndRotation", [&] { t.SetPositionAndRotation({0, 0, 10}, Quaternion::identity()); }, 9.5f},
      {"a quarter turn: Rotate", [&] { t.Rotate({0, 90, 0}); }, 9.5f},
      {"setLocalScale along its turned depth", [&] { t.setLocalScale({4, 1, 1}); }, 8.0f},
      {"setEulerAngles back", [&] { t.setEulerAngles({0, 0, 0}); }, 9.5f},
      {"setLocalEulerAngles", [&] { t.setLocalEulerAngles({0, 90, 0}); }, 8.0f},
      {"LookAt along z", [&] { t.LookAt({0, 0, 50}); }, 9.5f},
      {"the parent's setPosition", [&] { parent->transform().setPosition({0, 0, 2}); }, 11.5f},
      {"the parent's scale", [&] { parent->transform().setLocalScale({1, 1, 0.5f}); }, 6.75f},
      {"a re-parenting that keeps where it stands", [&] { t.SetParent(&other->transform(), true); }, 6.75f},
      {"its new parent moved", [&] { other->transform().setLocalPosition({0, 0, 4}); }, 7.75f},
      {"moved while switched off, then on",
       [&] {
         wall->GetComponent<BoxCollider>()->setEnabled(false);
         Simulate(0.1f);
         t.setLocalPosition({0, 0, 10});
         Simulate(0.1f);
         wall->GetComponent<BoxCollider>()->setEnabled(true);
       },
       13.75f},
      {"moved while its object was inactive",
       [&] {
         wall->SetActive(false);
         Simulate(0.1f);
         t.setLocalPosition({0, 0, 6});
         wall->SetActive(true);
       },
       9.75f},
      {"under another parent with its local pose kept", [&] { t.SetParent(&parent->transform(), false); }, 4.875f},
  };
  for (const Case& c : cases) {
    c.write();
    EXPECT_NEAR(hitZ(), c.z, 1e-3f) << c.what;
    EXPECT_NEAR(hitZ(), c.z, 1e-3f) << c.what << ", resting again";
  }
}

// Woken again and again, a collider keeps following, and so does one that
// rests beside it the whole time, when the parent they share moves at last.
TEST_F(PhysicsTest, CollidersWokenManyTimesKeepFollowingAsDoTheirNeighbours) {
  GameObject* parent = GameObject::Create("Parent");
  GameObject* busy = Box("Busy", {0, 0, 10});
  GameObject* still = Box("Still", {10, 0, 10});
  busy->transform().SetParent(&parent->transform(), false);
  still->transform().SetParent(&parent->transform(), false);
  auto hitZ = [](float x) {
    RaycastHit hit;
    return Physics::Raycast({x, 0, 0}, {0, 0, 1}, hit) ? hit.point.z : -1.0f;
  };
  Simulate(0.1f);
  for (int i = 0; i < 300; ++i) {
    busy->transform().setLocalPosition({0, 0, 10.0f + static_cast<float>(i % 7)});
    Simulate(0.04f);
    ASSERT_NEAR(hitZ(0), 9.5f + static_cast<float>(i % 7), 1e-3f) << "move " << i;
  }
  parent->transform().setLocalPosition({0, 0, 5});
  Simulate(0.02f);
  EXPECT_NEAR(hitZ(0), 14.5f + static_cast<float>(299 % 7), 1e-3f);
  EXPECT_NEAR(hitZ(10), 14.5f, 1e-3f) << "the one that rested all along";
  // The parent goes, and its walls with it: nothing is left to hit or to hear from.
  GameObject::Destroy(parent);
  Simulate(0.04f);
  EXPECT_EQ(hitZ(0), -1.0f);
  EXPECT_EQ(hitZ(10), -1.0f);
}

// A still collider's settings are remembered between steps; every change of
// them must still reach the shape, and a change back must too.
TEST_F(PhysicsTest, StillCollidersFollowEveryChangeOfTheirSettings) {
  GameObject* wall = Box("Wall", {0, 0, 10});
  GameObject* ball = Ball("Ball", {5, 0, 10}, 0.5f, 0);
  GameObject* car = Box("Car", {10, 0, 0}, {0.2f, 0.2f, 0.2f}, 1000);
  car->GetComponent<Rigidbody>()->setUseGravity(false);
  GameObject* bumper = Box("Bumper", {0, 0, 6});
  bumper->transform().SetParent(&car->transform(), false);
  Box("Far", {0, 0, 30});
  // Where a ray along +z from x first meets a solid collider, after a few steps.
  auto hitZ = [&](float x) {
    Simulate(0.06f);
    RaycastHit hit;
    return Physics::Raycast({x, 0, 0}, {0, 0, 1}, hit, Physics::Infinity, Physics::DefaultRaycastLayers,
                            QueryTriggerInteraction::Ignore)
               ? hit.point.z
               : -1.0f;
  };
  auto* box = wall->GetComponent<BoxCollider>();
  auto* sphere = ball->GetComponent<SphereCollider>();
  auto* part = bumper->GetComponent<BoxCollider>();
  struct Case {
    const char* what;
    std::function<void()> change;
    float x, z;
  };
  const Case cases[] = {
      {"a still wall", [] {}, 0, 9.5f},
      {"its size", [&] { box->setSize({1, 1, 3}); }, 0, 8.5f},
      {"its size back", [&] { box->setSize(Vector3::one()); }, 0, 9.5f},
      {"a ball's radius", [&] { sphere->setRadius(2); }, 5, 8.0f},
      {"a part of a body", [&] { part->setSize({1, 1, 5}); }, 10, 3.5f},
      {"the body's scale", [&] { car->transform().setLocalScale({1, 1, 0.5f}); }, 10, 1.75f},
      {"its centre", [&] { box->setCenter({0, 0, -2}); }, 0, 7.5f},
      {"its centre back", [&] { box->setCenter(Vector3::zero()); }, 0, 9.5f},
      {"a part's centre, in the body's scale", [&] { part->setCenter({0, 0, 2}); }, 10, 2.75f},
  };
  for (const Case& c : cases) {
    c.change();
    EXPECT_NEAR(hitZ(c.x), c.z, 1e-3f) << c.what;
    EXPECT_NEAR(hitZ(c.x), c.z, 1e-3f) << c.what << ", a step later";
  }
  // A floor that has stood still for a while turns into a trigger: what lies on it falls.
  GameObject* floor = Box("Floor", {0, -20.5f, 0}, {10, 1, 10});
  GameObject* crate = Box("Crate", {0, -19.4f, 0}, Vector3::one(), 10);
  Simulate(1);
  EXPECT_NEAR(crate->transform().position().y, -19.5f, 0.05f) << "resting on the floor";
  floor->GetComponent<BoxCollider>()->setIsTrigger(true);
  Simulate(1);
  EXPECT_LT(crate->transform().position().y, -22) << "through the floor once it is a trigger";
}

// Trigger overlaps: enter, stay and exit on both sides exactly once per
// transition, also when a collider or its object is switched off.
#include <functional>

#include "PhysicsFixture.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

using namespace ca;

// A pickup: switches its object off when something enters it.
class HideOnEnter final : public Behaviour {
  CA_COMPONENT(HideOnEnter)
 public:
  void OnTriggerEnter(Collider&) override { gameObject().SetActive(false); }
};
CA_REGISTER_COMPONENT(HideOnEnter)
void HideOnEnter::DeclareSchema(SchemaBuilder<HideOnEnter>&) {}

namespace {

class Triggers : public PhysicsTest {
 protected:
  // A trigger zone at the origin and a body (a ball without gravity) that
  // starts inside it.
  void SetUp() override {
    zone = Box("Zone", {0, 0, 0}, {4, 4, 4});
    zone->GetComponent<BoxCollider>()->setIsTrigger(true);
    zoneSpy = zone->AddComponent<ContactSpy>();
    car = Ball("Car", {0, 0, 0});
    car->GetComponent<Rigidbody>()->setUseGravity(false);
    carSpy = car->AddComponent<ContactSpy>();
  }
  GameObject* zone = nullptr;
  GameObject* car = nullptr;
  ContactSpy* zoneSpy = nullptr;
  ContactSpy* carSpy = nullptr;
};

struct TransitionCase {
  const char* name;
  std::function<void(GameObject& zone, GameObject& car)> act;  // after 0.2 s inside
  int zoneEnters, zoneExits, carEnters, carExits;              // after another 0.5 s; -1: the spy is gone
};

int Count(const Ref<ContactSpy>& spy, int ContactSpy::*field) { return spy ? spy.get()->*field : -1; }

class TriggerTransitions : public Triggers, public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(TriggerTransitions, CountOncePerTransition) {
  const TransitionCase& c = GetParam();
  Simulate(0.2f);
  ASSERT_EQ(zoneSpy->enters, 1);
  ASSERT_EQ(carSpy->enters, 1);
  EXPECT_GE(carSpy->stays, 8);
  Ref<ContactSpy> zoneRef = zoneSpy, carRef = carSpy;
  c.act(*zone, *car);
  Simulate(0.5f);
  EXPECT_EQ(Count(zoneRef, &ContactSpy::enters), c.zoneEnters);
  EXPECT_EQ(Count(zoneRef, &ContactSpy::exits), c.zoneExits);
  EXPECT_EQ(Count(carRef, &ContactSpy::enters), c.carEnters);
  EXPECT_EQ(Count(carRef, &ContactSpy::exits), c.carExits);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerTransitions,
    ::testing::Values(
        TransitionCase{"StayingInside", [](GameObject&, GameObject&) {}, 1, 0, 1, 0},
        TransitionCase{"DrivingOut",
                       [](GameObject&, GameObject& car) { car.GetComponent<Rigidbody>()->setVelocity({20, 0, 0}); }, 1,
                       1, 1, 1},
        TransitionCase{"TriggerColliderSwitchedOff",
                       [](GameObject& zone, GameObject&) { zone.GetComponent<BoxCollider>()->setEnabled(false); }, 1,
                       1, 1, 1},
        TransitionCase{"TriggerSwitchedOffAndOnAgain",
                       [](GameObject& zone, GameObject&) {
                         zone.GetComponent<BoxCollider>()->setEnabled(false);
                         zone.GetComponent<BoxCollider>()->setEnabled(true);
                       },
                       2, 1, 2, 1},
        // The car's object is off, so only the zone hears about it.
        TransitionCase{"CarObjectSwitchedOff", [](GameObject&, GameObject& car) { car.SetActive(false); }, 1, 1, 1, 0},
        TransitionCase{"ZoneObjectSwitchedOff", [](GameObject& zone, GameObject&) { zone.SetActive(false); }, 1, 0, 1,
                       1},
        TransitionCase{"CarDestroyed", [](GameObject&, GameObject& car) { GameObject::Destroy(&car); }, 1, 1, -1, -1},
        TransitionCase{"CarBecomesKinematic",
                       [](GameObject&, GameObject& car) { car.GetComponent<Rigidbody>()->setIsKinematic(true); }, 1, 0,
                       1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Triggers, ExitArgumentIsTheOtherColliderAndOrderIsEnterThenExit) {
  Simulate(0.1f);
  car->GetComponent<Rigidbody>()->setVelocity({30, 0, 0});
  Simulate(0.5f);
  EXPECT_EQ(carSpy->log, (std::vector<std::string>{"enter:Zone", "exit:Zone"}));
  EXPECT_EQ(zoneSpy->log, (std::vector<std::string>{"enter:Car", "exit:Car"}));
}

TEST_F(Triggers, PickupThatHidesItselfInItsEnterStillSendsTheExit) {
  GameObject* kit = Box("Kit", {10, 0, 0}, {2, 2, 2});
  kit->GetComponent<BoxCollider>()->setIsTrigger(true);
  kit->AddComponent<HideOnEnter>();
  Simulate(0.1f);
  car->transform().setLocalPosition({10, 0, 0});  // leaves the zone for the kit
  Simulate(0.1f);
  EXPECT_FALSE(kit->activeSelf());
  EXPECT_EQ(carSpy->log, (std::vector<std::string>{"enter:Zone", "exit:Zone", "enter:Kit", "exit:Kit"}));
}

TEST_F(Triggers, EachChildColliderOfABodyIsItsOwnPair) {
  auto* second = GameObject::Create("Bumper");
  second->transform().SetParent(&car->transform(), false);
  second->transform().setLocalPosition({0, 0, 1});
  second->AddComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
  auto* bumperSpy = second->AddComponent<ContactSpy>();
  Simulate(0.1f);
  EXPECT_EQ(zoneSpy->enters, 2);
  EXPECT_EQ(carSpy->enters, 2) << "the body's object hears about every collider of the body";
  EXPECT_EQ(bumperSpy->enters, 1) << "a collider's own object hears about its own pairs";
  EXPECT_EQ(second->GetComponent<BoxCollider>()->attachedRigidbody(), car->GetComponent<Rigidbody>());
}

TEST_F(Triggers, NoEventsWithoutARigidbodyOrAcrossIgnoredLayers) {
  GameObject* post = Box("Post", {0, 0, 0});  // static, inside the zone
  auto* postSpy = post->AddComponent<ContactSpy>();
  car->setLayer(5);
  zone->setLayer(6);
  Physics::IgnoreLayerCollision(5, 6);
  Simulate(0.2f);
  EXPECT_EQ(postSpy->enters, 0) << "static against static";
  EXPECT_EQ(carSpy->enters, 0) << "ignored layers";
  Physics::IgnoreLayerCollision(5, 6, false);
  Simulate(0.1f);
  EXPECT_EQ(carSpy->enters, 1);
}

}  // namespace

// Who hears a lasting overlap follows the components of both objects as they
// come, go and switch on and off, also one made where a destroyed one was.
TEST_F(Triggers, ListenersOfALastingOverlapFollowTheObjectsComponents) {
  Simulate(0.2f);
  auto* late = zone->AddComponent<ContactSpy>();
  Simulate(0.1f);
  EXPECT_EQ(late->stays, 5) << "added during the overlap";
  int before = zoneSpy->stays;
  zoneSpy->setEnabled(false);
  Simulate(0.1f);
  EXPECT_EQ(zoneSpy->stays, before) << "switched off";
  zoneSpy->setEnabled(true);
  Simulate(0.1f);
  EXPECT_EQ(zoneSpy->stays, before + 5) << "switched on again";
  GameObject::Destroy(late);
  Simulate(0.02f);
  auto* mesh = zone->AddComponent<MeshFilter>();  // a component that does not listen
  Simulate(0.02f);
  GameObject::Destroy(mesh);  // gone at the end of the frame
  Simulate(0.02f);
  auto* next = zone->AddComponent<ContactSpy>();  // takes its place in the list
  Simulate(0.1f);
  EXPECT_EQ(next->stays, 5) << "added in the place of one that does not listen";
  EXPECT_EQ(next->enters, 0);
  // A part of the car's body on an object of its own: the body's object hears its pair too.
  auto* bumper = GameObject::Create("Bumper");
  bumper->transform().SetParent(&car->transform(), false);
  bumper->transform().setLocalPosition({0, 0, 1});
  bumper->AddComponent<BoxCollider>();
  Simulate(0.1f);
  auto* rider = car->AddComponent<ContactSpy>();
  Simulate(0.1f);
  EXPECT_EQ(rider->stays, 10) << "the ball's pair and the bumper's, each step";
}

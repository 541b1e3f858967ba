// The wind zone's push through each car's physics step, and the explosion
// effect that scatters its parts.
#include "engine/physics/BoxCollider.h"
#include "track/ExplosionController.h"
#include "track/TrackWorld.h"
#include "track/WindArea.h"
#include "track/WindPush.h"

using namespace ca;

namespace {

class WindTest : public TrackWorld {
 protected:
  // The player's car afloat and still, so that only the wind moves it.
  void SetUp() override {
    TrackWorld::SetUp();
    body = &Body(*car);
    body->setUseGravity(false);
    // Without turning, the body cannot tumble, and its reach along x stays the same while it
    // drifts.
    body->setFreezeRotation(true);
    Teleport(*car, {-40, 5, 0});
    // Comes last, to clear whatever speed the half second in TrackWorld's SetUp left on the body.
    body->setVelocity({});
  }
  // Hides TrackWorld's Zone within this fixture: this one takes the centre first, always blows
  // along +x and returns the wind rather than its object.
  static WindArea* Zone(const char* name, Vector3 centre, Vector3 size, float strength) {
    GameObject* o = GameObject::Create(name);
    o->transform().setLocalPosition(centre);
    auto* box = o->AddComponent<BoxCollider>();
    box->setIsTrigger(true);
    box->setSize(size);
    auto* wind = o->AddComponent<WindArea>();
    wind->strength = strength;
    wind->direction = {1, 0, 0};
    return wind;
  }
  Rigidbody* body = nullptr;
};

TEST_F(WindTest, ACarInsideAWindZoneIsPushedWithItsForce) {
  Zone("Wind", {-40, 5, 0}, {60, 20, 60}, 1200);  // 1 m/s² on the 1200 kg car
  Run(0.1f);
  ASSERT_TRUE(car->GetComponent<CarController>()->extension<WindPush>()->inWindZone);
  // The speed is read only after the first 0.1 s, in which the car has met the trigger and already
  // gained a little, so that the check measures one full second of push.
  float v0 = body->velocity().x;
  Run(1);
  EXPECT_NEAR(body->velocity().x - v0, 1.0f, 0.05f);
  EXPECT_NEAR(body->velocity().z, 0, 1e-3f);
}

TEST_F(WindTest, LeavingEitherOfTwoOverlappingZonesEndsThePush) {
  // This zone ends 3 m from its centre, and 2.5 m more lets the car's body clear it, so the car is
  // out at x = -34.5. The wide zone reaches on to x = -10.
  Zone("Near", {-40, 5, 0}, {6, 20, 60}, 1200);
  Zone("Wide", {-40, 5, 0}, {60, 20, 60}, 1200);
  Run(0.1f);
  ASSERT_TRUE(car->GetComponent<CarController>()->extension<WindPush>()->inWindZone);
  // Carried out of the narrow zone but still well inside the wide one.
  RunUntil(10, [&] { return car->transform().position().x > -40 + 3 + 2.5f; });
  Run(0.1f);
  // inWindZone is a single mark, not a count of zones: leaving the narrow one clears it although
  // the car is still inside the wide one.
  EXPECT_FALSE(car->GetComponent<CarController>()->extension<WindPush>()->inWindZone);
  float v = body->velocity().x;
  Run(1);
  EXPECT_NEAR(body->velocity().x, v, 0.02f) << "no more push";
}

TEST_F(WindTest, AZoneWithoutWindDoesNotTouchTheMark) {
  Zone("Wind", {-40, 5, 0}, {60, 20, 60}, 1200);
  GameObject* plain = GameObject::Create("Plain");
  plain->transform().setLocalPosition({-40, 5, 0});
  auto* box = plain->AddComponent<BoxCollider>();
  box->setIsTrigger(true);
  box->setSize({2, 2, 2});
  Run(0.1f);
  // Switching the object off ends the overlap without moving the car, so its contact with the wind
  // zone is not disturbed.
  plain->SetActive(false);  // the car leaves a trigger that carries no wind
  Run(0.1f);
  EXPECT_TRUE(car->GetComponent<CarController>()->extension<WindPush>()->inWindZone);
}

// Built on RaceWorld directly because the explosion stands in level 4, while TrackWorld would load
// level 1.
class ExplosionTest : public RaceWorld {};

TEST_F(ExplosionTest, ExplodeShowsTheEffectScattersThePartsAndRemovesTheOthers) {
  Load(Mode::LEVEL, 4);
  Frame();
  GameObject& crate = Obj("Laps/Explosion/Crate");
  // Taken before Explode, so that the crate can be shown to keep its world position when it loses
  // its parent.
  Vector3 crateAt = crate.transform().position();
  Obj("Laps/Explosion").GetComponent<ExplosionController>()->Explode();
  GameObject& flash = Obj("Flash");
  EXPECT_EQ(flash.transform().parent(), nullptr) << "detached where it stood";
  EXPECT_TRUE(flash.activeSelf());
  EXPECT_LT(Vector3::Distance(flash.transform().position(), {0, 0, 80}), 1e-4f);
  EXPECT_EQ(crate.transform().parent(), nullptr);
  EXPECT_LT(Vector3::Distance(crate.transform().position(), crateAt), 1e-4f);
  EXPECT_FALSE(Active("Laps/Explosion/Wall"));
  // A frame has to run before the velocity is read, so that physics has taken up the push.
  Frame();
  Vector3 v = crate.GetComponent<Rigidbody>()->velocity();
  EXPECT_GT(v.z, 0.5f) << "away from the explosion";
  EXPECT_GT(v.magnitude(), 2.0f);
}

}  // namespace

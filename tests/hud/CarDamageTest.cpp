// The race's wiring of hits to health: the player car's own hard impacts
// and obstacle knocks cost one hit each through the HUD, a wreck ends the run.
#include "drive/CarDestruction.h"
#include "engine/physics/BoxCollider.h"
#include "hud/CarDamage.h"
#include "race/RaceWorld.h"

using namespace ca;

namespace {

class CarDamageTest : public RaceWorld {
 protected:
  void SetUp() override {
    RaceWorld::SetUp();
    Load(Mode::LEVEL, 1);
    damage = Obj("HUD").AddComponent<CarDamage>();
    RunUntil(20, [] { return MConstants::isGameStarted; });
    car = &PlayerController();
    wall = GameObject::Create("Wall");
    wall->transform().setLocalPosition({0, 1, 30});
    wall->AddComponent<BoxCollider>()->setSize({20, 2, 1});
  }
  // Sends the car into the wall from 10 m at `speed` m/s and lets it settle.
  void Crash(float speed) {
    Teleport(car->gameObject(), {0, 0.1f, 19});
    car->transform().setRotation(Quaternion::identity());
    Body(car->gameObject()).setVelocity({0, 0, speed});
    Body(car->gameObject()).setAngularVelocity({});
    Run(1.5f);
  }
  CarDamage* damage = nullptr;
  CarController* car = nullptr;
  GameObject* wall = nullptr;
};

TEST_F(CarDamageTest, AHardImpactCostsOneHitASoftOneNothing) {
  car->useDamage = false;  // the car itself stays whole here
  struct Case {
    float speed;
    float lost;
  };
  for (Case c : {Case{5, 0}, Case{25, HudMenuManager::Damage}}) {
    SCOPED_TRACE(c.speed);
    float before = Hud().currentHealth;
    Crash(c.speed);
    EXPECT_FLOAT_EQ(before - Hud().currentHealth, c.lost);
  }
}

TEST_F(CarDamageTest, HitsCloseTogetherCountOnce) {
  car->useDamage = false;
  damage->Hit();
  damage->Hit();
  EXPECT_FLOAT_EQ(Hud().currentHealth, 100 - HudMenuManager::Damage);
  Run(1.1f);
  damage->Hit();
  EXPECT_FLOAT_EQ(Hud().currentHealth, 100 - 2 * HudMenuManager::Damage);
}

TEST_F(CarDamageTest, ACarBrokenApartLosesTheRun) {
  car->maxDamage = 1;  // any hard impact breaks it
  Crash(25);
  ASSERT_TRUE(car->isBroken());
  EXPECT_LE(Hud().currentHealth, 0);
  EXPECT_TRUE(MConstants::isGameOver);
  EXPECT_TRUE(Hud().reviveMenu->activeSelf());
}

TEST_F(CarDamageTest, NothingCountsOnceTheRunIsOver) {
  car->useDamage = false;
  MConstants::isGameOver = true;
  Crash(25);
  damage->Hit();
  EXPECT_FLOAT_EQ(Hud().currentHealth, 100);
}

TEST_F(CarDamageTest, ImpactsOfAnEarlierCarAreNotCountedAgain) {
  car->useDamage = false;
  CarController& blue = *Obj("Cars/Blue").GetComponent<CarController>();
  blue.hardImpacts = 5;
  blue.lastHardImpact = 30;
  Spawner().switchVehicle(blue);
  Run(0.5f);
  EXPECT_FLOAT_EQ(Hud().currentHealth, 100);
}

}  // namespace

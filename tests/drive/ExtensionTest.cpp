// Game code inside the car: per-step hooks in their order, after the car
// drove, and the car's trigger contacts.
#include <string>
#include <vector>

#include "DriveFixture.h"
#include "drive/CarExtension.h"
#include "engine/physics/Collider.h"

using namespace ca;

namespace {

// Hooks small extensions into cars and checks when they are called and what they hear. The cars
// create the extensions through factories, so recorders write to this one shared list, which the
// fixture empties before each test. Each test registers its factories before it builds its cars,
// and the base fixture removes them afterwards.
std::vector<std::string> calls;

class Recorder final : public CarExtension {
 public:
  explicit Recorder(std::string n) : name(std::move(n)) {}
  void FixedStep(CarController& car) override {
    // Notes the speed as this hook sees it, which shows where in the step the hook runs.
    calls.push_back(name + (car.speed > 0 ? " moving" : " still"));
  }
  void TriggerEnter(CarController&, Collider& zone) override { calls.push_back(name + " enter " + zone.name()); }
  void TriggerExit(CarController&, Collider& zone) override { calls.push_back(name + " exit " + zone.name()); }
  std::string name;
};

// Pushes the car while it is inside a zone, as the wind does: here up, harder than gravity.
class Push final : public CarExtension {
 public:
  void FixedStep(CarController& car) override {
    // This is 18,000 N, which pushes a 1,200 kg body upwards at 15 m/s². It is applied anew in
    // each step, so the push ends as soon as the flag drops.
    if (inside) car.rigid()->AddForce({0, 1200 * 15.0f, 0});
  }
  void TriggerEnter(CarController&, Collider&) override { inside = true; }
  void TriggerExit(CarController&, Collider&) override { inside = false; }
  bool inside = false;
};

class Extensions : public DriveTest {
 protected:
  void SetUp() override {
    DriveTest::SetUp();
    calls.clear();
  }
};

TEST_F(Extensions, RunEachStepInTheirOrderAfterTheCarDrove) {
  // Registered in reverse, 20 before 10, so the expected order can only come from the numbers and
  // not from the order of the calls.
  AddExtension(20, [](CarController&) { return std::make_unique<Recorder>("air"); });
  AddExtension(10, [](CarController&) { return std::make_unique<Recorder>("wind"); });
  CarController* car = MakeCar("Car");
  ASSERT_NE(car->extension<Recorder>(), nullptr);
  car->input.throttle = 1;
  // Two steps of 0.02 s with two extensions each make the four entries expected below.
  Simulate(0.04f);
  // The speed a step sees is the body's after the step before it.
  EXPECT_EQ(calls, (std::vector<std::string>{"wind still", "air still", "wind moving", "air moving"}));
}

TEST_F(Extensions, EachCarHasItsOwnAndHearsItsTriggers) {
  AddExtension(10, [](CarController&) { return std::make_unique<Push>(); });
  auto* zone = GameObject::Create("Gust");
  zone->transform().setLocalPosition({0, 1, 0});
  zone->AddComponent<BoxCollider>()->setSize({10, 4, 10});
  // As a trigger the box reports contacts but does not block the car that starts inside it. It
  // reaches 5 m to each side, so the calm car at x = 30 stays outside.
  zone->GetComponent<BoxCollider>()->setIsTrigger(true);
  CarController* pushed = MakeCar("Pushed");
  CarController* calm = MakeCar("Calm", {30, 0, 0});
  Simulate(1);
  EXPECT_TRUE(pushed->extension<Push>()->inside);
  EXPECT_FALSE(calm->extension<Push>()->inside);
  EXPECT_GT(pushed->transform().position().y, 0.5f) << "lifted while inside";
  EXPECT_LT(calm->transform().position().y, 0.05f);
}

TEST_F(Extensions, TriggerContactsOfTheCarsCollidersReachThem) {
  AddExtension(10, [](CarController&) { return std::make_unique<Recorder>("x"); });
  auto* zone = GameObject::Create("Zone");
  zone->transform().setLocalPosition({0, 1, 12});
  // The zone covers z = 11 to 13, and four seconds of full throttle carry the car in at one side
  // and out at the other.
  zone->AddComponent<BoxCollider>()->setSize({10, 4, 2});
  zone->GetComponent<BoxCollider>()->setIsTrigger(true);
  CarController* car = MakeCar("Car");
  car->input.throttle = 1;
  Simulate(4);
  // The list also holds an entry for each step, so only those that name the zone are kept. One
  // whole pass must leave exactly one enter and one exit, in that order.
  std::vector<std::string> contacts;
  for (const std::string& c : calls)
    if (c.find("Zone") != std::string::npos) contacts.push_back(c);
  EXPECT_EQ(contacts, (std::vector<std::string>{"x enter Zone", "x exit Zone"}));
}

}  // namespace

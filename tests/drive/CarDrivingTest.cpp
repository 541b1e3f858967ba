// Cars on the real Bullet world: pace, brakes, steering, wheel contacts and
// how the behaviour types differ.
#include <cmath>

#include "DriveFixture.h"
#include "engine/math/Mathf.h"

using namespace ca;

namespace {
// Drives cars by writing their input, steps the physics and checks speed, direction, wheel
// contacts and slip against wide bounds. Two helpers turn the car's transform and velocity into
// angles: the heading, which runs from -180 to 180 degrees with 90 along +x, and the slip angle.
// The behaviour type is a static setting, so tests that compare types write it before they make
// the car. Comparisons run one car after another, mostly in lanes 300 m apart and destroying each
// when done, so that the runs do not disturb each other.
float Heading(const CarController& car) {
  Vector3 f = car.transform().forward();
  return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}
// Angle between where the car points and where it goes, degrees.
float SlipAngle(const CarController& car) {
  // The velocity is taken into the car's own axes: 5 m/s sideways with 10 m/s ahead gives about 27
  // degrees. Dropping the sign of z makes straight reversing read 0 instead of 180, so the result
  // stays between 0 and 90.
  Vector3 local = car.transform().InverseTransformDirection(car.rigid()->velocity());
  return std::fabs(std::atan2(local.x, std::fabs(local.z))) * Mathf::Rad2Deg;
}
}  // namespace

TEST_F(DriveTest, ReachesSixtyInAFewSecondsAndStopsUnderTheBrake) {
  CarController* car = MakeCar("Car");
  Simulate(1);  // settle on the springs
  car->input.throttle = 1;
  // The result is the time taken, in seconds. Should the speed never be reached, the wait ends at
  // the limit of 10 and the next check fails.
  float t = SimulateUntil(10, [&] { return car->speed >= 60; });
  EXPECT_LT(t, 5.0f);
  EXPECT_GT(t, 1.5f) << "a plausible pace, not a rocket";
  EXPECT_NEAR(Heading(*car), 0, 1) << "straight ahead";
  float start = car->transform().position().z;
  // Replacing the whole input also takes the throttle off; setting only the brake would leave it
  // at 1.
  car->input = CarInput{.brake = 1};
  Simulate(0.1f);
  EXPECT_GT(car->brakeInput, 0.0f);
  // The 0.1 s already simulated under the brake is added back, to match the distance, which is
  // measured from before it.
  float stop = SimulateUntil(10, [&] { return car->speed < 1; }) + 0.1f;
  EXPECT_LT(stop, 3.0f);
  float distance = car->transform().position().z - start;
  EXPECT_GT(distance, 10.0f);
  // 60 km/h is 16.7 m/s, so stopping within 40 m takes an average of about 3.5 m/s² and within 10
  // m about 14 m/s².
  EXPECT_LT(distance, 40.0f) << "from 60 km/h the brakes stop it within a few car lengths";
  std::printf("0-60 km/h %.2f s; 60-0 in %.2f s over %.1f m\n", t, stop, distance);
}

TEST_F(DriveTest, BrakingAtAStandstillBacksUp) {
  CarController* car = MakeCar("Car");
  Simulate(0.5f);
  // The same input that stops a moving car; from rest it must drive backwards.
  car->input = CarInput{.brake = 1};
  Simulate(3);
  EXPECT_LT(car->forwardSpeed(), -10.0f);
  // forwardSpeed is negative in reverse while maxReverseSpeed is a positive limit, hence the minus
  // sign. The extra 1 allows a slight overshoot.
  EXPECT_GE(car->forwardSpeed(), -car->maxReverseSpeed - 1);
  EXPECT_EQ(car->brakeInput, 0.0f) << "driving backwards is not braking";
}

TEST_F(DriveTest, SteeringTurnsTheCarTowardsItsSide) {
  CarController* car = MakeCar("Car");
  Simulate(0.5f);
  car->input = CarInput{.throttle = 0.6f, .steer = 1};
  Simulate(3);
  // The heading jumps from 180 to -180, so this check relies on the car turning less than half a
  // circle in the three seconds.
  EXPECT_GT(Heading(*car), 60.0f) << "turned right";
  EXPECT_GT(car->transform().position().x, 3.0f);
  EXPECT_GT(car->speed, 15.0f);
  car->input = CarInput{.throttle = 0.6f, .steer = -1};
  float before = Heading(*car);
  Simulate(2);
  EXPECT_LT(Heading(*car), before - 40) << "and back left";
}

TEST_F(DriveTest, WheelsReportGroundContactAndNoneInTheAir) {
  CarController* car = MakeCar("Car", {300, 6, -200});  // far out on the floor: rays must stay exact
  // In 0.2 s the car falls only about 0.2 m of its 6 m.
  Simulate(0.2f);
  for (WheelCollider* w : car->wheels()) {
    WheelHit hit;
    EXPECT_FALSE(w->GetGroundHit(hit)) << w->gameObject().name << " is in the air";
    EXPECT_FALSE(w->isGrounded());
  }
  // A fall of 6 m takes about 1.1 s, which leaves the springs over a second to settle before the
  // forces are read.
  Simulate(2.5f);
  for (WheelCollider* w : car->wheels()) {
    WheelHit hit;
    ASSERT_TRUE(w->GetGroundHit(hit)) << w->gameObject().name;
    EXPECT_NEAR(hit.point.y, 0, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
    EXPECT_EQ(hit.collider->gameObject().name, "Floor");
    // 1200 * 9.81 / 4 is 2943 N. The 400 N either way leaves room for a car that is not evenly
    // balanced between front and rear.
    EXPECT_NEAR(hit.force, 1200 * 9.81f / 4, 400) << "a quarter of the car's weight";
    EXPECT_LT(hit.forwardSlip, 0.05f);
    EXPECT_LT(hit.sidewaysSlip, 0.05f);
  }
}

TEST_F(DriveTest, HandbrakeAtSpeedLocksAndSlidesTheRearWheels) {
  VehicleSettings::behaviorType = static_cast<int>(BehaviorType::Drift);
  CarController* car = MakeCar("Car");
  car->input.throttle = 1;
  SimulateUntil(8, [&] { return car->speed >= 70; });
  car->input = CarInput{.steer = 0.5f, .handbrake = 1};
  float forward = 0, sideways = 0, front = 0;
  // Half a second in steps of 0.02 s. The peaks are kept because slip comes and goes during the
  // slide, and a wheel off the ground adds nothing to them.
  for (int i = 0; i < 25; ++i) {
    Simulate(0.02f);
    WheelHit hit;
    if (car->RearLeftWheelCollider->GetGroundHit(hit)) {
      forward = std::max(forward, hit.forwardSlip);
      sideways = std::max(sideways, hit.sidewaysSlip);
    }
    if (car->FrontLeftWheelCollider->GetGroundHit(hit)) front = std::max(front, hit.forwardSlip);
  }
  EXPECT_GT(forward, 0.8f) << "a locked wheel on a moving car";
  EXPECT_GT(sideways, 0.25f) << "the rear steps out";
  EXPECT_LT(front, 0.2f) << "the front wheels roll";
  // The slip alone could come from a spinning wheel; next to no rpm shows that this one is locked.
  EXPECT_NEAR(car->RearLeftWheelCollider->rpm(), 0, 1);
}

// Yaw turned (degrees) in a second of full lock entered at 60 km/h, with or without the handbrake.
class HandbrakeTurn : public DriveTest, public ::testing::WithParamInterface<BehaviorType> {
 protected:
  float turned(bool handbrake) {
    VehicleSettings::behaviorType = static_cast<int>(GetParam());
    // The two runs use lanes 300 m apart, so the second car never meets the marks or the body of
    // the first.
    CarController* car = MakeCar(handbrake ? "Slid" : "Steered", {handbrake ? 300.0f : 0.0f, 0, 0});
    car->input.throttle = 1;
    SimulateUntil(8, [&] { return car->speed >= 60; });
    float start = Heading(*car);
    car->input = CarInput{.steer = 1, .handbrake = handbrake ? 1.0f : 0.0f};
    Simulate(1);
    float d = std::fabs(Heading(*car) - start);
    GameObject::Destroy(&car->gameObject());
    // Headings wrap, so from 170 to -160 the plain difference is 330 while the car turned 30. The
    // result is the shorter way round and cannot exceed 180.
    return d > 180 ? 360 - d : d;
  }
};

TEST_P(HandbrakeTurn, SlidesTheCarRoundFarMoreThanSteeringAlone) {
  float steered = turned(false), slid = turned(true);
  EXPECT_GT(slid, 60) << "a handbrake turn swings the car round";
  EXPECT_GT(slid, steered * 1.4f) << "steered alone: " << steered;
}

// Test names may hold only letters, digits and underscores and must differ, so each type's number
// serves as its name.
INSTANTIATE_TEST_SUITE_P(EveryHandling, HandbrakeTurn,
                         ::testing::Values(BehaviorType::Racing, BehaviorType::SemiArcade, BehaviorType::Drift, BehaviorType::Fun),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param)); });

TEST_F(DriveTest, TheBoostIsFeltAtSpeedAndLiftsTheTopSpeed) {
  auto gain = [&](bool boost, float x) {
    CarController* car = MakeCar(boost ? "Boosted" : "Plain", {x, 0, 0});
    car->input.throttle = 1;
    // Both cars reach 80 km/h without the boost, so the gain compares the same three seconds from
    // the same speed.
    SimulateUntil(10, [&] { return car->speed >= 80; });
    float before = car->speed;
    car->input.boost = boost;
    Simulate(3);
    float after = car->speed;
    GameObject::Destroy(&car->gameObject());
    return after - before;
  };
  float plain = gain(false, 0), boosted = gain(true, 300);
  EXPECT_GT(boosted, plain * 1.6f) << "plain: " << plain << " km/h, boosted: " << boosted << " km/h";
  EXPECT_GT(boosted, 25) << "km/h more in three seconds";
}

class HandlingTest : public DriveTest {
 protected:
  // Peak slip angle (degrees) in a full-lock turn entered at 80 km/h.
  float hardTurn(BehaviorType type) {
    VehicleSettings::behaviorType = static_cast<int>(type);
    // Each type gets its own name and its own lane: a type numbered 2 starts at x = 600.
    CarController* car = MakeCar(std::string("Car") + std::to_string(static_cast<int>(type)),
                                 {static_cast<float>(static_cast<int>(type)) * 300, 0, 0});
    car->input.throttle = 1;
    SimulateUntil(10, [&] { return car->speed >= 80; });
    car->input = CarInput{.throttle = 1, .steer = 1};
    float peak = 0;
    // Two seconds of turning. The peak is kept because the slide may already be over by the last
    // step.
    for (int i = 0; i < 100; ++i) {
      Simulate(0.02f);
      peak = std::max(peak, SlipAngle(*car));
    }
    GameObject::Destroy(&car->gameObject());
    return peak;
  }
};

TEST_F(HandlingTest, DriftSlidesSidewaysFarMoreThanRacing) {
  float racing = hardTurn(BehaviorType::Racing);
  float drift = hardTurn(BehaviorType::Drift);
  float simulator = hardTurn(BehaviorType::Simulator);
  std::printf("peak slip angle: racing %.1f, drift %.1f, simulator %.1f degrees\n", racing, drift, simulator);
  EXPECT_GT(drift, 2 * racing);
  EXPECT_GT(drift, 12.0f) << "a real slide";
  EXPECT_LT(racing, 8.0f) << "racing grips";
}

TEST_F(HandlingTest, FunRightsACarOnItsRoofAndSimulatorLeavesIt) {
  for (BehaviorType type : {BehaviorType::Fun, BehaviorType::Simulator}) {
    VehicleSettings::behaviorType = static_cast<int>(type);
    // These cars are not destroyed between passes, so the 50 m per type number keeps the second
    // clear of the first.
    CarController* car = MakeCar("Upside", {static_cast<float>(type) * 50, 2, 0});
    car->transform().setLocalRotation(Quaternion::Euler(0, 0, 180));
    Simulate(4);
    // 1 means upright, 0 on its side and -1 on its roof; 0.9 allows a lean of about 26 degrees.
    float up = Vector3::Dot(car->transform().up(), Vector3::up());
    if (type == BehaviorType::Fun)
      EXPECT_GT(up, 0.9f) << "back on its wheels";
    else
      EXPECT_LT(up, -0.9f) << "still on its roof";
  }
}

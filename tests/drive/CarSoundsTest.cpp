// The sounds of a real car in a real physics world, heard through a device
// that hears: the hum follows the revs and the throttle, the squeal the
// wheels' slip, the crash hard impacts, and other cars are heard by their
// distance. Without anything that hears (a headless run) the sounds rest.
#include "DriveFixture.h"
#include "drive/CarSounds.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "support/Ears.h"

using namespace ca;

namespace {

// Drives real cars that carry a sound component and reads the pitch, volume and play state of its
// engine, skid and impact sources. Ears stands for the device that hears; while it exists the
// sounds follow the car, and one test removes it and brings it back to show them resting and
// catching up. soundedCar() makes the car, gives it its clips and runs a frame, after which the
// sources can be asked for. Tests then set the car's input, step the world and compare the sources
// with earlier readings.
class CarSoundsTest : public DriveTest {
 protected:
  void SetUp() override {
    DriveTest::SetUp();
    ears = std::make_unique<Ears>(engine);
  }
  void TearDown() override {
    // The ears are built on the engine, so they go before the base class tears things down.
    ears.reset();
    DriveTest::TearDown();
  }
  std::unique_ptr<Ears> ears;
  CarSounds* soundedCar(const std::string& name, Vector3 at = {}) {
    CarController* car = MakeCar(name, at);
    auto* s = car->gameObject().AddComponent<CarSounds>();
    // The clips must be in place before the frame below, in which the component starts.
    s->engineClip = AssetLoader<AudioClip>::Load("EngineHum");
    s->skidClip = AssetLoader<AudioClip>::Load("Skid");
    s->impactClip = AssetLoader<AudioClip>::Load("Crash");
    engine.runFrame(0.02f);  // it makes its sources when it starts
    return s;
  }
  static CarController& carOf(CarSounds& s) { return *s.GetComponent<CarController>(); }
  // Off the throttle with a hand on the wheel, so the parked car's handbrake stays off.
  static constexpr CarInput kCoasting{.steer = 0.01f};
};

TEST_F(CarSoundsTest, HumPitchRisesWithTheRevsDropsOnEachGearChangeAndQuietsOffTheThrottle) {
  CarSounds* s = soundedCar("Car");
  CarController& car = carOf(*s);
  Simulate(1);
  AudioSource* hum = s->engineSource();
  ASSERT_TRUE(hum->isPlaying()) << "idling";
  EXPECT_TRUE(hum->loop);
  EXPECT_EQ(hum->spatialBlend, 1);
  // The readings at idle are the baseline for the throttle checks and for the return to idle
  // volume further down.
  float idlePitch = hum->pitch, idleVolume = hum->volume;
  car.input.throttle = 1;
  Simulate(1);
  EXPECT_EQ(s->gear(), 1);
  EXPECT_GT(hum->pitch, idlePitch + 0.4f) << "revving up in first gear";
  EXPECT_GT(hum->volume, idleVolume + 0.3f) << "louder on the throttle";
  int shifts = 0;
  float before = hum->pitch;
  // The third clause runs after each pass, so before holds the pitch from 0.1 s earlier when a
  // change of gear is checked. The speed limit ends the loop if third gear never comes.
  for (int gear = s->gear(); s->gear() < 3 && car.speed < 150; before = hum->pitch) {
    Simulate(0.1f);
    if (s->gear() != gear) {
      EXPECT_LT(hum->pitch, before - 0.1f) << "the revs fall into gear " << s->gear();
      gear = s->gear();
      ++shifts;
    }
  }
  // From first to third there are exactly two changes; more would mean that the gearbox went back
  // and forth.
  EXPECT_EQ(shifts, 2);
  float onThrottle = hum->volume, pulling = hum->pitch;
  car.input = kCoasting;
  Simulate(0.5f);
  EXPECT_LT(hum->volume, onThrottle - 0.3f);
  // The car is still rolling fast here, so the volume must come from the throttle and not from the
  // speed.
  EXPECT_NEAR(hum->volume, idleVolume, 0.01f);
  EXPECT_LT(hum->pitch, pulling) << "the revs drop off the load";
  EXPECT_TRUE(hum->isPlaying());
  car.KillEngine();
  Simulate(0.5f);
  EXPECT_FALSE(hum->isPlaying()) << "a dead engine is silent";
}

TEST_F(CarSoundsTest, SqualFollowsTheSlipOfTheWheelsOnTheGround) {
  CarSounds* s = soundedCar("Car");
  CarController& car = carOf(*s);
  AudioSource* skid = s->skidSource();
  car.input.throttle = 1;
  float straight = 0;
  // The condition is evaluated as the run goes on, so it doubles as the place to record the
  // loudest squeal on the way to 80 km/h.
  SimulateUntil(8, [&] {
    straight = std::max(straight, skid->volume);
    return car.speed >= 80;
  });
  // The wait also ends after 8 s, so the speed has to be confirmed before silence at speed means
  // anything.
  ASSERT_GE(car.speed, 80);
  EXPECT_EQ(straight, 0) << "gripping straight ahead";
  EXPECT_FALSE(skid->isPlaying());
  car.input = CarInput{.steer = 0.5f, .handbrake = 1};
  Simulate(0.4f);
  EXPECT_GT(skid->volume, 0.4f) << "a handbrake slide";
  EXPECT_TRUE(skid->isPlaying());
  // Lifted into the air mid-slide: nothing touches the ground.
  car.transform().setLocalPosition(car.transform().localPosition() + Vector3{0, 8, 0});
  // In 0.4 s the car falls about 0.8 m, far less than the 8 m it was lifted, so the wheels are
  // still in the air.
  Simulate(0.4f);
  for (WheelCollider* w : car.wheels()) ASSERT_FALSE(w->isGrounded());
  EXPECT_EQ(skid->volume, 0);
  EXPECT_FALSE(skid->isPlaying());
}

TEST_F(CarSoundsTest, AHardCrashPlaysTheImpactOnceAndATouchDoesNot) {
  auto* wall = GameObject::Create("Wall");
  wall->transform().setLocalPosition({0, 1.5f, 30});
  // 1 m thick round z = 30, the wall has its near face at 29.5.
  wall->AddComponent<BoxCollider>()->setSize({20, 3, 1});
  CarSounds* s = soundedCar("Car");
  CarController& car = carOf(*s);
  AudioSource* impact = s->impactSource();
  car.input.throttle = 0.25f;  // creeps into the wall
  Simulate(8);
  // Without this a car that never arrived would also show no impact played.
  ASSERT_GT(car.transform().position().z, 25) << "reached the wall";
  EXPECT_EQ(impact->playCount(), 0u) << "a touch at walking pace";
  car.transform().setLocalPosition({0, 0, -15});
  // The second run must start from rest, so any speed left over from the first is cleared along
  // with the move.
  car.rigid()->setVelocity({0, 0, 0});
  car.input.throttle = 1;
  SimulateUntil(8, [&] { return car.hardImpacts > 0; });
  ASSERT_EQ(car.hardImpacts, 1) << "into the wall at about 60 km/h";
  // One more step gives the sound component the chance to see the new impact count.
  Simulate(0.02f);
  EXPECT_TRUE(impact->isPlaying());
  EXPECT_EQ(impact->playCount(), 1u);
  EXPECT_FALSE(impact->loop);
  EXPECT_GT(impact->volume, 0.4f);
  car.input = kCoasting;
  Simulate(2);
  // The car is still at the wall for these two seconds, and resting or scraping against it must
  // not start the sound again.
  EXPECT_EQ(impact->playCount(), 1u) << "once per crash";
}

TEST_F(CarSoundsTest, OtherCarsAreHeardByTheirDistanceAndNotWhilePaused) {
  CarSounds* near = soundedCar("Near");
  // The listener goes to z = -8, so this car is about 128 m from it and the near one about 8 m.
  CarSounds* far = soundedCar("Far", {0, 0, 120});
  auto* listener = GameObject::Create("Camera");
  listener->transform().setLocalPosition({0, 2, -8});
  listener->AddComponent<AudioListener>();
  Simulate(1);
  auto gainOf = [this](CarSounds* s) {
    engine.runFrame(0.02f);  // what the device is handed at the end of a frame
    if (const VoiceState* v = this->ears->voiceOf(*s->engineSource())) return v->gain;
    // ASSERT macros return nothing and cannot be used in a lambda that returns a float, so the
    // failure is recorded and 0 handed back.
    ADD_FAILURE() << "no hum heard";
    return 0.0f;
  };
  EXPECT_NEAR(gainOf(near), near->engineSource()->volume, 1e-4f) << "inside the roll-off's full-volume distance";
  EXPECT_LT(gainOf(far), gainOf(near) * 0.15f);
  EXPECT_GT(gainOf(far), 0);
  AudioListener::volume = 0;  // how the pause panels silence the game
  EXPECT_EQ(gainOf(near), 0);
  EXPECT_EQ(gainOf(far), 0);
  // The volume is static, so it has to be put back or later tests would hear nothing.
  AudioListener::volume = 1;
}

TEST_F(CarSoundsTest, NothingHeardLeavesTheSoundsAtRestAndTheyFollowTheEngineOnceHeard) {
  // Taken away before the car is made, so the component starts with nothing listening.
  ears.reset();  // as in a headless run
  ASSERT_FALSE(AudioSystem::AnyHeard());
  CarSounds* s = soundedCar("Car");
  CarController& car = carOf(*s);
  car.input.throttle = 1;
  Simulate(3);
  ASSERT_GT(car.speed, 40) << "the car drives all the same";
  EXPECT_FALSE(s->engineSource()->isPlaying());
  // The gear is still first although the car is past 40 km/h: gear and revs are not worked out
  // while nobody hears them.
  EXPECT_EQ(s->gear(), 1);
  EXPECT_EQ(s->revs(), 0);

  ears = std::make_unique<Ears>(engine);
  ASSERT_TRUE(AudioSystem::AnyHeard());
  Simulate(1);
  EXPECT_TRUE(s->engineSource()->isPlaying());
  EXPECT_GT(s->gear(), 1) << "the gearbox catches up with the car's speed";
  EXPECT_GT(s->revs(), 0.2f);
  // A fatal check, because the next line reads through this pointer.
  ASSERT_NE(ears->voiceOf(*s->engineSource()), nullptr);
  EXPECT_EQ(ears->voiceOf(*s->engineSource())->pitch, s->engineSource()->pitch);
}

TEST_F(CarSoundsTest, WithoutACarThereIsAnErrorAndNoSound) {
  // Capturing starts before the component is made, so that the error is caught whenever it is
  // logged.
  LogCapture log;
  auto* s = GameObject::Create("Box")->AddComponent<CarSounds>();
  Simulate(0.1f);
  EXPECT_TRUE(log.contains("CarSounds on \"Box\" needs a CarController"));
  // Callers can get null from engineSource() when there is no car.
  EXPECT_EQ(s->engineSource(), nullptr);
}

}  // namespace

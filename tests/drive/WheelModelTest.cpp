// A wheel's visible model follows its wheel. A run that draws nothing only
// notes where the model goes and places it when asked; whatever reads it then
// must find it, to the bit, where a window would have shown it.
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "DriveFixture.h"
#include "drive/CarDestruction.h"
#include "drive/WheelModel.h"
#include "engine/object/Behaviour.h"
#include "engine/render/Renderer.h"

using namespace ca;

namespace {

// A renderer that would draw, as a window's does: the models follow every frame.
class DrawingRenderer final : public Renderer {};

// Breaks its car apart in one chosen physics step.
class BreakAtStep : public Behaviour {
  CA_COMPONENT(BreakAtStep)
 public:
  int at = -1;
  int steps = 0;
  void FixedUpdate() override {
    if (++steps == at) GetComponent<CarDestruction>()->BreakApart();
  }
};

CA_REGISTER_COMPONENT(BreakAtStep)
void BreakAtStep::DeclareSchema(SchemaBuilder<BreakAtStep>&) {}

void Append(std::vector<float>& out, Vector3 v) { out.insert(out.end(), {v.x, v.y, v.z}); }
void Append(std::vector<float>& out, Quaternion q) { out.insert(out.end(), {q.x, q.y, q.z, q.w}); }

struct Run {
  bool window = false;
  bool placeEachFrame = false;  // headless: ask every model for its pose each frame
  int breakAtStep = -1;
};

constexpr int kFrames = 120;
constexpr float kFrame = 0.04f;  // two physics steps a frame

// A car turning at speed with a model on each wheel, as the game's cars have
// them, in an engine of its own: every float of the models' local poses each
// frame, or, for a car that breaks apart, of the loose wheels' world poses
// each frame from the break on.
std::vector<float> Drive(const Run& run) {
  Engine engine;
  VehicleSettings::behaviorType = static_cast<int>(BehaviorType::Racing);
  std::optional<DrawingRenderer> window;
  if (run.window) window.emplace();
  auto* floor = GameObject::Create("Floor");
  floor->transform().setLocalPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->setSize({2000, 1, 2000});
  CarController* car = BuildTestCar("Car", {}, 0, Vector3{0, 0.45f, 0});
  auto* d = car->gameObject().AddComponent<CarDestruction>();
  std::vector<WheelModel*> models;
  for (const char* name : {"FL", "FR", "RL", "RR"}) {
    models.push_back(AddWheelModel(*car, name));
    d->parts.emplace_back(&models.back()->gameObject());
  }
  car->gameObject().AddComponent<BreakAtStep>()->at = run.breakAtStep;
  car->input = CarInput{.throttle = 1, .steer = 0.6f};
  std::vector<float> poses;
  for (int frame = 0; frame < kFrames; ++frame) {
    engine.runFrame(kFrame);
    if (d->isBroken()) {
      for (const char* name : {"FLModel (loose)", "FRModel (loose)", "RLModel (loose)", "RRModel (loose)"}) {
        GameObject* loose = GameObject::Find(name);
        EXPECT_TRUE(loose) << name;
        if (!loose) continue;
        Append(poses, loose->transform().position());
        Append(poses, loose->transform().rotation());
      }
      continue;
    }
    if (run.breakAtStep > 0) continue;  // only the loose wheels count then
    for (WheelModel* m : models) {
      if (run.placeEachFrame) m->Place();
      Append(poses, m->transform().localPosition());
      Append(poses, m->transform().localRotation());
    }
  }
  EXPECT_EQ(d->isBroken(), run.breakAtStep > 0);
  return poses;
}

bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST(WheelModel, PlacedWhenAskedAHeadlessModelStandsWhereAWindowShowsItEveryFrame) {
  std::vector<float> shown = Drive({.window = true});
  std::vector<float> placed = Drive({.placeEachFrame = true});
  ASSERT_EQ(shown.size(), static_cast<size_t>(kFrames * 4 * 7));
  EXPECT_TRUE(SameBits(shown, placed));
  // The front wheels steer and every wheel spins: the poses move frame to frame.
  int turning = 0;
  for (size_t i = 4 * 7; i < shown.size(); i += 7)
    turning += std::memcmp(&shown[i + 3], &shown[i + 3 - 4 * 7], 4 * sizeof(float)) != 0;
  EXPECT_GT(turning, (kFrames - 1) * 4 * 9 / 10) << "the wheels turn";
  std::vector<float> unasked = Drive({});
  EXPECT_FALSE(SameBits(shown, unasked)) << "a headless model is only noted until asked";
}

TEST(WheelModel, AWheelBreakingOffBetweenTwoFramesStartsWhereTheWindowShowedItsModel) {
  // The break in a frame's second step: the car moved a step since its
  // models were last placed, and the loose wheels start from those poses.
  for (int step : {61, 62}) {
    SCOPED_TRACE(step);
    std::vector<float> shown = Drive({.window = true, .breakAtStep = step});
    std::vector<float> headless = Drive({.breakAtStep = step});
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(SameBits(shown, headless));
  }
}

TEST_F(DriveTest, ASwitchedOffWheelModelIsPlaced) {
  CarController* car = MakeCar("Car");
  WheelModel* follows = AddWheelModel(*car, "FL");
  GameObject* model = &follows->gameObject();
  car->input = CarInput{.throttle = 1, .steer = -0.4f};
  Simulate(1);
  // Where a window would have put it at the last frame: the car has not moved since.
  Vector3 p;
  Quaternion q;
  follows->wheel->GetWorldPose(p, q);
  Vector3 local = car->transform().InverseTransformPoint(p);
  Quaternion turn = Quaternion::Inverse(car->transform().rotation()) * q;
  model->SetActive(false);
  EXPECT_EQ(std::memcmp(&model->transform().localPosition(), &local, sizeof local), 0);
  EXPECT_EQ(std::memcmp(&model->transform().localRotation(), &turn, sizeof turn), 0);
}

}  // namespace

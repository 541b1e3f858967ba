// The skid-mark ring and the skid sources on real wheels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "drive/DriveFixture.h"
#include "engine/base/Log.h"
#include "engine/mesh/Mesh.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "vehicles/AiWheelSkidSource.h"
#include "vehicles/CustomSkidMarks.h"
#include "vehicles/SkidmarkManager.h"
#include "vehicles/WheelSkidSource.h"

using namespace ca;

namespace {

// The component is added while the object is inactive, so maxMarks is already set when the object
// is switched on. The MeshFilter is there before the manager for the same reason.
SkidmarkManager* MakeManager(int maxMarks = 1024, Vector3 at = {}) {
  GameObject* o = GameObject::Create("Skidmarks");
  o->transform().setLocalPosition(at);
  o->AddComponent<MeshFilter>();
  o->SetActive(false);
  auto* m = o->AddComponent<SkidmarkManager>();
  m->maxMarks = maxMarks;
  o->SetActive(true);
  return m;
}

// The quads of the mesh, rebuilt now.
const Mesh& Rebuilt(SkidmarkManager& m) {
  // Calls the rebuild directly, past the check in LateUpdate that a renderer draws, so the mesh
  // can be read headless. The result refers to the manager's own mesh: a later rebuild changes
  // what an earlier reference shows.
  m.refreshMesh();
  return *m.mesh();
}

// AddSkidMark takes a point, a normal, an intensity and the number of the section before, with -1
// for a new trail. It returns the new section's number, which the caller passes in next time, or
// -1 if nothing was added.
TEST(SkidmarkRing, IntensityIsCappedAtOneAndANegativeOneAddsNothing) {
  Engine engine;
  SkidmarkManager* m = MakeManager();
  EXPECT_EQ(m->skidmarks.size(), 1024u);
  EXPECT_EQ(m->AddSkidMark({0, 0, 0}, Vector3::up(), 3.0f, -1), 0);
  EXPECT_EQ(m->skidmarks[0].intensity, 1.0f);
  EXPECT_EQ(m->skidmarks[0].pos, (Vector3{0, 0.02f, 0})) << "lifted off the ground along its normal";
  // The refused section also returns -1, so a caller that stores the result starts a new trail
  // next time.
  EXPECT_EQ(m->AddSkidMark({0, 0, 1}, Vector3::up(), -0.1f, 0), -1);
  EXPECT_EQ(m->numMarks, 1);
}

TEST(SkidmarkRing, ATrailStartsWithAnEmptyQuadAndJoinsEachWheelToItsOwnLastSection) {
  Engine engine;
  SkidmarkManager* m = MakeManager();
  // The two wheels add in turn, so the sections are left 0, right 1, left 2, right 3. Joining by
  // order of arrival instead of by the passed number would draw quads across the car.
  int left = m->AddSkidMark({-1, 0, 0}, Vector3::up(), 0.5f, -1);
  EXPECT_EQ(Rebuilt(*m).vertexCount(), 0) << "a trail's first section draws nothing";
  int right = m->AddSkidMark({1, 0, 0}, Vector3::up(), 0.5f, -1);
  left = m->AddSkidMark({-1, 0, 1}, Vector3::up(), 0.5f, left);
  right = m->AddSkidMark({1, 0, 1}, Vector3::up(), 0.9f, right);
  const Mesh& mesh = Rebuilt(*m);
  ASSERT_EQ(mesh.vertexCount(), 8) << "one quad per wheel";
  ASSERT_EQ(mesh.triangles().size(), 12u);
  const auto& v = mesh.vertices();
  // Each wheel's quad is zero long (its first section takes the second's
  // edges) and lies on its own wheel's line, as wide as a mark.
  for (int k = 0; k < 2; ++k) {
    float x = k == 0 ? -1.0f : 1.0f;
    // Even vertices are on one edge and odd ones on the other, half a width of 0.1375 from the
    // centre line. The left wheel at x = -1 gives -1.1375 and -0.8625.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(v[k * 4 + i].x, x + (i % 2 == 0 ? -1 : 1) * 0.1375f, 1e-4f);
    EXPECT_NEAR(v[k * 4].z, 1, 1e-5f);
    EXPECT_NEAR(v[k * 4 + 2].z, 1, 1e-5f);
  }
  // The next sections draw from the previous one of the same wheel.
  m->AddSkidMark({-1, 0, 2}, Vector3::up(), 0.2f, left);
  m->AddSkidMark({1, 0, 2}, Vector3::up(), 0.9f, right);
  const Mesh& longer = Rebuilt(*m);
  // Sections 2 to 5 make one quad each, in the order they were added. The newest left quad
  // therefore starts at vertex 8 and the newest right one at 12; within a quad the first two
  // vertices belong to the older section.
  ASSERT_EQ(longer.vertexCount(), 16);
  EXPECT_NEAR(longer.vertices()[8].z, 1, 1e-5f);
  EXPECT_NEAR(longer.vertices()[10].z, 2, 1e-5f);
  EXPECT_NEAR(longer.vertices()[10].x, -1 - 0.1375f, 1e-4f);
  EXPECT_NEAR(longer.vertices()[14].x, 1 - 0.1375f, 1e-4f);
  // Darkness follows the slide: the left trail fades from 0.5 to 0.2.
  EXPECT_FLOAT_EQ(longer.colors()[8].a, 0.5f);
  EXPECT_FLOAT_EQ(longer.colors()[10].a, 0.2f);
  EXPECT_FLOAT_EQ(longer.colors()[10].r, 0.0f);
  const std::vector<int> firstQuad(longer.triangles().begin(), longer.triangles().begin() + 6);
  // The two triangles share the edge from vertex 1 to 2 and run the same way round, so both face
  // the same side.
  EXPECT_EQ(firstQuad, (std::vector<int>{0, 2, 1, 2, 3, 1}));
  // The rebuild clears the flag, which is what lets the next refresh skip its work.
  EXPECT_FALSE(m->updated);
}

TEST(SkidmarkRing, AQuadGoesWhenTheRingComesRoundToItAndTheMeshIsBuiltOnlyAfterANewSection) {
  Engine engine;
  SkidmarkManager* m = MakeManager();
  int last = -1;
  for (int i = 0; i < 5; ++i) last = m->AddSkidMark({0, 0, static_cast<float>(i)}, Vector3::up(), 1, last);
  const int p = 2;  // the quad from section 2 to 3 ...
  auto quadOfP = [&] {
    // Looks for an edge near x = 0 at z = 2. The filler sections lie at x = 50 so that they cannot
    // be mistaken for it, not even the last one, which has z = 2 as well.
    for (const Vector3& v : Rebuilt(*m).vertices())
      if (std::fabs(v.x) < 1 && std::fabs(v.z - p) < 1e-4f) return true;
    return false;
  };
  // ... stays while numMarks < p + 1024 ...
  for (int i = 5; i < p + 1024 - 1; ++i) last = m->AddSkidMark({50, 0, 0.001f * static_cast<float>(i)}, Vector3::up(), 1, last);
  EXPECT_EQ(m->numMarks, p + 1023);
  EXPECT_TRUE(quadOfP());
  // ... and goes when numMarks reaches it, one section before p's slot is reused.
  last = m->AddSkidMark({50, 0, 2}, Vector3::up(), 1, last);
  EXPECT_FALSE(quadOfP());
  // Section 1025 went into slot 1025 % 1024 = 1. Slot 2 would be overwritten by section 1026, so
  // the quad vanishes because of its age and not because its data is gone.
  EXPECT_EQ(m->skidmarks[p].pos.z, p) << "its slot still holds it";
  // No new section, no rebuild: the mesh keeps its version.
  uint64_t version = m->mesh()->version();
  m->refreshMesh();
  EXPECT_EQ(m->mesh()->version(), version);
}

// A renderer that would draw, as a window's does.
class DrawingRenderer final : public Renderer {};

// Without a drawing renderer LateUpdate skips the rebuild but leaves updated set, so the sections
// added meanwhile appear as soon as something draws.
TEST(SkidmarkRing, TheFrameRebuildsTheMeshOnlyWhileSomethingDraws) {
  Engine engine;
  SkidmarkManager* m = MakeManager();
  int a = m->AddSkidMark({0, 0, 0}, Vector3::up(), 1, -1);
  m->AddSkidMark({0, 0, 1}, Vector3::up(), 1, a);
  m->LateUpdate();
  EXPECT_EQ(m->mesh()->vertexCount(), 0) << "headless: nobody sees the mesh";
  EXPECT_TRUE(m->updated);
  {
    // The renderer counts as drawing for as long as it lives. The block ends its life, and
    // AnyDraws is false again; a NullRenderer does not count at all.
    DrawingRenderer window;
    m->LateUpdate();
    EXPECT_EQ(m->mesh()->vertexCount(), 4);
  }
  EXPECT_FALSE(Renderer::AnyDraws());
  NullRenderer headless;
  EXPECT_FALSE(Renderer::AnyDraws());
}

// Two equal points give no direction of travel and so no sideways edge. The four vertices must
// fall together on the lifted point; a division by the zero length would give NaN and fail the
// comparison.
TEST(SkidmarkRing, TwoSectionsAtOnePointMakeAQuadOfNoWidth) {
  Engine engine;
  SkidmarkManager* m = MakeManager();
  int a = m->AddSkidMark({3, 0, 3}, Vector3::up(), 1, -1);
  m->AddSkidMark({3, 0, 3}, Vector3::up(), 1, a);
  const Mesh& mesh = Rebuilt(*m);
  ASSERT_EQ(mesh.vertexCount(), 4);
  for (const Vector3& v : mesh.vertices()) EXPECT_EQ(v, (Vector3{3, 0.02f, 3}));
}

// The sections are stored as world points, so an object left at (5, 1, 5) would draw them shifted
// by that much. The move is looked for after the first frame.
TEST(SkidmarkRing, TheManagerMovesToTheOriginBecauseItsMeshIsInWorldCoordinates) {
  Engine engine;
  SkidmarkManager* m = MakeManager(16, {5, 1, 5});
  engine.runFrame(0.02f);
  EXPECT_EQ(m->transform().position(), Vector3::zero());
  ASSERT_TRUE(m->mesh());
}

// Skid sources on a real car on the flat floor.
class SkidSources : public DriveTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first, so that the drift handling chosen here is the one in force
    // when a test makes its car.
    DriveTest::SetUp();
    VehicleSettings::behaviorType = static_cast<int>(BehaviorType::Drift);
  }
  // Adds one source to each wheel and keeps the order of car.wheels(). The tests rely on that
  // order: 2 is the rear left wheel and 3 the rear right.
  template <class Source>
  std::vector<Source*> AddSources(CarController& car) {
    std::vector<Source*> out;
    for (WheelCollider* w : car.wheels()) out.push_back(w->gameObject().template AddComponent<Source>());
    return out;
  }
  // Each section's trail runs back through sections of the same wheel.
  static std::vector<int> TrailOf(const SkidmarkManager& m, int last) {
    std::vector<int> trail;
    // Section numbers keep growing while slots are reused, so the walk stops at numbers whose slot
    // now holds something newer. With 1024 slots and numMarks at 1030 it stops at 6. The newest
    // section comes first in the result.
    for (int n = last; n != -1 && n > m.numMarks - m.maxMarks; n = m.skidmarks[static_cast<size_t>(n % m.maxMarks)].lastIndex)
      trail.push_back(n);
    return trail;
  }
};

TEST_F(SkidSources, AHandbrakeSlideMarksEveryWheelThatSlidesInItsOwnTrail) {
  SkidmarkManager* marks = MakeManager();
  CarController* car = MakeCar("Car");
  auto sources = AddSources<WheelSkidSource>(*car);
  for (WheelSkidSource* s : sources) s->vehicle = &car->gameObject();
  car->input.throttle = 1;
  SimulateUntil(8, [&] { return car->speed >= 60; });
  // Eases off and waits half a second, so that wheelspin from the launch is over before the marks
  // are counted.
  car->input.throttle = 0.2f;
  Simulate(0.5f);
  int cruising = marks->numMarks;
  Simulate(0.5f);
  EXPECT_EQ(marks->numMarks, cruising) << "rolling tyres leave nothing";
  car->input = CarInput{.steer = 0.6f, .handbrake = 1};
  Simulate(0.6f);
  EXPECT_GT(marks->numMarks, 40);
  for (size_t wheel : {2u, 3u}) {  // the locked rear wheels
    WheelSkidSource* s = sources[wheel];
    ASSERT_NE(s->lastSkidmark, -1);
    std::vector<int> trail = TrailOf(*marks, s->lastSkidmark);
    EXPECT_GT(trail.size(), 20u);
    // The trail's newest section lies under its own wheel.
    Vector3 newest = marks->skidmarks[static_cast<size_t>(trail.front() % marks->maxMarks)].pos;
    // In the car's own frame the rear wheels are at x = -0.8 and 0.8. The tolerance of 0.6 is wide
    // enough for a sliding car but still keeps the mark on its wheel's side: -1.4 to -0.2 for the
    // left one.
    Vector3 local = car->transform().InverseTransformPoint(newest);
    EXPECT_NEAR(local.x, wheel == 2 ? -0.8f : 0.8f, 0.6f);
    for (size_t other = 0; other < 4; ++other)
      if (other != wheel && sources[other]->lastSkidmark != -1) {
        auto theirs = TrailOf(*marks, sources[other]->lastSkidmark);
        for (int n : theirs) EXPECT_EQ(std::count(trail.begin(), trail.end(), n), 0);
      }
  }
  // Stopped, the trails end and nothing more is added.
  car->input = CarInput{};  // nobody drives: it stands on its handbrake
  SimulateUntil(10, [&] { return car->speed < 0.5f; });
  Simulate(0.2f);
  int before = marks->numMarks;
  Simulate(0.5f);
  EXPECT_EQ(marks->numMarks, before);
  for (WheelSkidSource* s : sources) EXPECT_EQ(s->lastSkidmark, -1);
}

TEST_F(SkidSources, AWheelInTheAirAddsNoSectionAndEndsItsTrail) {
  SkidmarkManager* marks = MakeManager();
  // From 30 units up, half a second of falling does not reach the floor, so the wheels have no
  // contact during the whole run.
  CarController* car = MakeCar("Car", {0, 30, 0});
  auto sources = AddSources<WheelSkidSource>(*car);
  for (WheelSkidSource* s : sources) {
    s->vehicle = &car->gameObject();
    s->lastSkidmark = 7;  // as if a trail ran before the jump
  }
  // Speed, steering and handbrake would make the wheels slide on the ground, so the zero slip
  // below comes from the missing contact and not from a car at rest.
  car->rigid()->setVelocity({0, 0, 20});
  car->input = CarInput{.steer = 1, .handbrake = 1};
  Simulate(0.5f);
  EXPECT_EQ(marks->numMarks, 0);
  for (WheelSkidSource* s : sources) {
    EXPECT_EQ(s->lastSkidmark, -1);
    EXPECT_EQ(s->wheelSlipAmountSideways, 0);
    EXPECT_EQ(s->wheelSlipAmountForward, 0);
  }
}

// On ice, pushed sideways: the tyres slide either way, but only a car
// faster than 1 m/s marks the ground.
TEST_F(SkidSources, ASlideAtWalkingPaceLeavesNoMark) {
  SkidmarkManager* marks = MakeManager();
  const struct {
    float speed;  // m/s sideways
    bool marks;
  } cases[] = {{0.8f, false}, {1.6f, true}};
  float x = 0;
  for (const auto& c : cases) {
    // The cars stand at x = 50 and x = 100, because the first one stays in the world while the
    // second is tested.
    CarController* car = MakeCar("Car", {x += 50, 0, 0});
    for (WheelCollider* w : car->wheels()) w->sidewaysFriction = w->forwardFriction = 0.01f;
    auto sources = AddSources<WheelSkidSource>(*car);
    for (WheelSkidSource* s : sources) s->vehicle = &car->gameObject();
    Simulate(0.5f);  // settle on the springs
    int before = marks->numMarks;
    for (int i = 0; i < 10; ++i) {
      // The speed is set anew before each of the ten steps, so that what friction there is cannot
      // bring the car below the case's speed.
      car->rigid()->setVelocity({c.speed, 0, 0});
      Simulate(0.02f);
    }
    // The slip is over the threshold in both cases. That leaves the car's speed as the reason why
    // one marks the ground and the other does not.
    EXPECT_GT(sources[0]->wheelSlipAmountSideways, sources[0]->startSlipValue) << c.speed << " m/s";
    EXPECT_EQ(marks->numMarks > before, c.marks) << c.speed << " m/s";
    EXPECT_EQ(sources[0]->lastSkidmark != -1, c.marks) << c.speed << " m/s";
  }
}

TEST_F(SkidSources, AnOpponentsWheelsTakeTheBodyOfItsComputerDriver) {
  SkidmarkManager* marks = MakeManager();
  CarController* car = MakeCar("Opponent");
  auto* ai = car->gameObject().AddComponent<AiCarController>();
  // The computer driver is switched off so that the car follows the input given here, while the
  // sources still take it as their carController.
  ai->setEnabled(false);
  auto sources = AddSources<AiWheelSkidSource>(*car);
  for (AiWheelSkidSource* s : sources) s->carController = ai;
  car->input.throttle = 1;
  SimulateUntil(8, [&] { return car->speed >= 60; });
  car->input = CarInput{.steer = -0.6f, .handbrake = 1};
  Simulate(0.4f);
  EXPECT_GT(marks->numMarks, 20);
  // The mark is put where the wheel will be two steps on: ahead of the contact along the car's travel.
  WheelHit hit;
  // The rear left wheel is sources[2], so the contact and the mark compared here belong to the
  // same wheel.
  ASSERT_TRUE(car->RearLeftWheelCollider->GetGroundHit(hit));
  ASSERT_NE(sources[2]->lastSkidmark, -1);
  Vector3 mark = marks->skidmarks[static_cast<size_t>(sources[2]->lastSkidmark % marks->maxMarks)].pos;
  EXPECT_LT(Vector3::Distance(mark, hit.point), 2.0f);
}

TEST_F(SkidSources, WithoutAManagerASourceSaysSoOnceAndNeverMarks) {
  CarController* car = MakeCar("Car");
  LogCapture log;
  auto sources = AddSources<WheelSkidSource>(*car);
  for (WheelSkidSource* s : sources) s->vehicle = &car->gameObject();
  car->input.throttle = 1;
  Simulate(1);
  // The car runs for a whole second, so a source that complained in every step would log far more
  // than four lines.
  EXPECT_EQ(log.count("No skidmarks object found. Skidmarks will not be drawn."), 4) << "once per source";
  for (WheelSkidSource* s : sources) EXPECT_EQ(s->manager(), nullptr);
}

TEST_F(SkidSources, TheCustomSourceMarksEveryStepInOneTrailAndLogsThePoint) {
  SkidmarkManager* marks = MakeManager();
  CarController* car = MakeCar("Car");
  auto* custom = car->FrontLeftWheelCollider->gameObject().AddComponent<CustomSkidMarks>();
  Simulate(0.3f);  // on the ground and at rest
  LogCapture log;
  int before = marks->numMarks;
  Simulate(0.2f);
  // 0.2 seconds are ten steps of 0.02, and each adds a section even though the car is at rest:
  // this source does not wait for a slide.
  EXPECT_EQ(marks->numMarks - before, 10);
  EXPECT_EQ(log.count("info: Point ("), 10);
  // The trail also includes the sections from the settling time, so it can equal numMarks only if
  // no step started a new trail.
  EXPECT_EQ(TrailOf(*marks, custom->lastSkidmark).size(), static_cast<size_t>(marks->numMarks)) << "one trail that never ends";
  EXPECT_FLOAT_EQ(marks->skidmarks[static_cast<size_t>(custom->lastSkidmark)].intensity, 0.9f);
}

}  // namespace

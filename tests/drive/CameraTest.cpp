// The chase camera and the orbit view.
#include <cmath>

#include "DriveFixture.h"
#include "drive/CarOrbitCamera.h"
#include "drive/ChaseCamera.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"

using namespace ca;

namespace {

// Puts a camera, an orbit view and a chase view on one rig and checks where the camera ends up
// round a car. The tests follow a car with the chase view, step the simulation and measure the
// camera either in the car's own axes or by its distance from a pivot above the car. The view
// changes go through the chase view, which switches the orbit view on and off. The orbit hook and
// the input state are static, so they are cleared after each test.
class Cameras : public DriveTest {
 protected:
  void SetUp() override {
    DriveTest::SetUp();
    auto* rig = GameObject::Create("ChaseRig");
    camera = rig->AddComponent<Camera>();
    orbit = rig->AddComponent<CarOrbitCamera>();
    // Off from the start, so that in the view test it is ChangeView that switches it on.
    orbit->setEnabled(false);
    chase = rig->AddComponent<ChaseCamera>();
  }
  void TearDown() override {
    // The hook may hold a lambda that refers to locals of a finished test, so it must be gone
    // before another orbit view is switched on.
    CarOrbitCamera::onEnabled = nullptr;
    Input::Reset();
    DriveTest::TearDown();
  }
  // Where the camera sits seen from the car: x right, y up, z ahead.
  Vector3 seenFromCar(const CarController& car) {
    // The car's rotation counts too: with the car at the origin turned 90 degrees to the right, a
    // camera at (0, 3, -6) in the world is at x = 6, z = 0 seen from the car.
    return car.transform().InverseTransformPoint(chase->transform().position());
  }
  Camera* camera = nullptr;
  CarOrbitCamera* orbit = nullptr;
  ChaseCamera* chase = nullptr;
};

TEST_F(Cameras, FollowsBehindAndAboveAndLooksAtTheCar) {
  CarController* car = MakeCar("Player");
  EXPECT_EQ(ChaseCamera::instance.get(), chase);
  EXPECT_EQ(chase->camera.get(), camera) << "its own object's camera";
  chase->FollowCar(car->gameObject());
  EXPECT_EQ(chase->target.get(), &car->gameObject());
  car->input.throttle = 1;
  Simulate(4);
  Vector3 at = seenFromCar(*car);
  EXPECT_NEAR(at.x, 0, 0.5f);
  EXPECT_LT(at.z, -3.0f) << "behind";
  EXPECT_GT(at.z, -15.0f) << "keeps up";
  EXPECT_GT(at.y, 1.0f) << "above";
  Vector3 look = (car->transform().position() - chase->transform().position()).normalized();
  // A dot product of 0.95 between unit vectors allows about 18 degrees between the view and the
  // line to the car.
  EXPECT_GT(Vector3::Dot(chase->transform().forward(), look), 0.95f);
  EXPECT_GT(camera->fieldOfView, chase->minFieldOfView) << "wider at speed";
}

TEST_F(Cameras, SwingsSmoothlyAfterATurnAndResetViewSnapsBehind) {
  CarController* car = MakeCar("Player");
  chase->FollowCar(car->gameObject());
  Simulate(0.5f);
  // Turning the transform directly leaves the camera where it was, now off to the car's side,
  // which shows up as a large x.
  car->transform().setLocalRotation(Quaternion::Euler(0, 90, 0));  // the car is turned at once
  Simulate(0.1f);
  EXPECT_GT(std::fabs(seenFromCar(*car).x), 2.0f) << "the camera lags behind the turn";
  Simulate(3);
  EXPECT_NEAR(seenFromCar(*car).x, 0, 0.3f) << "and comes round behind";
  car->transform().setLocalRotation(Quaternion::Euler(0, 180, 0));
  chase->ResetView();
  // One step has to be enough here, where the swing above was given three seconds.
  Simulate(0.02f);
  EXPECT_NEAR(seenFromCar(*car).x, 0, 0.05f);
  EXPECT_NEAR(seenFromCar(*car).z, -chase->distance, 0.1f);
}

TEST_F(Cameras, OrbitViewCallsTheGamesHookAndResetViewEndsIt) {
  CarController* car = MakeCar("Player");
  chase->FollowCar(car->gameObject());
  int shown = 0;
  CarOrbitCamera::onEnabled = [&](CarOrbitCamera& o) {
    EXPECT_EQ(&o, orbit);
    ++shown;
  };
  chase->ChangeView();
  EXPECT_EQ(chase->view(), ChaseCamera::View::Orbit);
  EXPECT_TRUE(orbit->enabled());
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(orbit->target.get(), &car->gameObject());
  // A finger dragged 100 px to the right swings the view round the car.
  Input::SetTouches({Touch{0, {100, 100}, TouchPhase::Began}});
  // The step between the two touches lets the view see where the finger began; the drag is the
  // difference, 200 - 100 = 100 px.
  Simulate(0.02f);
  Input::SetTouches({Touch{0, {200, 100}, TouchPhase::Moved}});
  Simulate(0.02f);
  EXPECT_NEAR(orbit->yaw, 30, 1e-3f);
  Vector3 centre = car->transform().position() + Vector3::up();
  // The orbit goes round a point 1 m above the car's position, so the distance is measured from
  // there and not from the car itself.
  EXPECT_NEAR(Vector3::Distance(chase->transform().position(), centre), orbit->distance, 1e-3f);
  chase->ResetView();
  EXPECT_FALSE(orbit->enabled());
  EXPECT_EQ(chase->view(), ChaseCamera::View::ThirdPerson);
  chase->ChangeView();
  EXPECT_EQ(shown, 2) << "each time it is switched on";
}

TEST_F(Cameras, ComesInFrontOfAWallBehindTheCarAndBackOutOnceItIsGone) {
  CarController* car = MakeCar("Player");
  chase->FollowCar(car->gameObject());
  // Gives the car and the camera time to settle, since the pivot and the full arm length measured
  // next serve as references for the rest of the test.
  Simulate(0.5f);
  Vector3 pivot = car->transform().position() + Vector3::up() * chase->lookHeight;
  float full = Vector3::Distance(chase->transform().position(), pivot);
  EXPECT_GT(full, chase->distance - 0.1f);
  // A wall across the arm, 3.5 m behind the car.
  auto* wall = GameObject::Create("Wall");
  wall->transform().setLocalPosition({0, 2, -3.5f});
  // The wall is 0.4 m thick round z = -3.5, so its face towards the car is at -3.5 + 0.2 = -3.3,
  // the figure used in the checks below.
  wall->AddComponent<BoxCollider>()->setSize({10, 4, 0.4f});
  // A single step: the camera must come in at once, not glide through the wall.
  Simulate(0.02f);
  Vector3 at = chase->transform().position();
  EXPECT_GT(at.z, -3.3f) << "on the car's side of the wall";
  // The arm slopes, so its length differs a little from the level 3.3 m less the clearance; the
  // tolerance covers that.
  EXPECT_NEAR(Vector3::Distance(at, pivot), 3.3f - chase->clearance, 0.25f);
  Vector3 look = (pivot - at).normalized();
  EXPECT_GT(Vector3::Dot(chase->transform().forward(), look), 0.99f) << "still looking at the car";
  // Gone again: back out, not in one jump.
  GameObject::Destroy(wall);
  Simulate(0.04f);
  float partway = Vector3::Distance(chase->transform().position(), pivot);
  // After 0.04 s at least half a metre must still be missing; a full second later the arm is back
  // to its old length.
  EXPECT_LT(partway, full - 0.5f);
  Simulate(1);
  EXPECT_NEAR(Vector3::Distance(chase->transform().position(), pivot), full, 0.05f);
}

TEST_F(Cameras, AnotherCarInTheWayCountsAndTheFollowedCarItselfDoesNot) {
  CarController* car = MakeCar("Player");
  chase->height = 1.2f;  // a low arm, at the height of a car's roof
  chase->FollowCar(car->gameObject());
  Simulate(0.5f);
  Vector3 pivot = car->transform().position() + Vector3::up() * chase->lookHeight;
  float full = Vector3::Distance(chase->transform().position(), pivot);
  // The car's own body reaches up round the camera's pivot: it is not in the way.
  auto* roof = GameObject::Create("Roof");
  // Being a child of the car is what makes this box part of the followed car.
  roof->transform().SetParent(&car->transform(), false);
  roof->transform().setLocalPosition({0, 1.2f, -1});
  // The box reaches from y = 0.95 to 1.45 and from z = -2.25 to 0.25, along the first stretch of
  // the arm.
  roof->AddComponent<BoxCollider>()->setSize({1.6f, 0.5f, 2.5f});
  Simulate(0.1f);
  EXPECT_NEAR(Vector3::Distance(chase->transform().position(), pivot), full, 0.1f);
  // The rival is a separate object standing across the same arm, so this time the camera has to
  // come in.
  CarController* rival = MakeCar("Rival", {0, 0, -4.5f});
  Simulate(0.02f);
  EXPECT_LT(Vector3::Distance(chase->transform().position(), pivot), full - 1.0f);
  (void)rival;
}

}  // namespace

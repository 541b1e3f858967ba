// The chase camera and the orbit view.
#include <cmath>

#include "DriveFixture.h"
#include "drive/CarOrbitCamera.h"
#include "drive/ChaseCamera.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

using namespace ca;

namespace {

class Cameras : public DriveTest {
 protected:
  void SetUp() override {
    DriveTest::SetUp();
    auto* rig = GameObject::Create("ChaseRig");
    camera = rig->AddComponent<Camera>();
    orbit = rig->AddComponent<CarOrbitCamera>();
    orbit->setEnabled(false);
    chase = rig->AddComponent<ChaseCamera>();
  }
  void TearDown() override {
    CarOrbitCamera::onEnabled = nullptr;
    Input::Reset();
    DriveTest::TearDown();
  }
  // Where the camera sits seen from the car: x right, y up, z ahead.
  Vector3 seenFromCar(const CarController& car) {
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
  EXPECT_GT(Vector3::Dot(chase->transform().forward(), look), 0.95f);
  EXPECT_GT(camera->fieldOfView, chase->minFieldOfView) << "wider at speed";
}

TEST_F(Cameras, SwingsSmoothlyAfterATurnAndResetViewSnapsBehind) {
  CarController* car = MakeCar("Player");
  chase->FollowCar(car->gameObject());
  Simulate(0.5f);
  car->transform().localRotation = Quaternion::Euler(0, 90, 0);  // the car is turned at once
  Simulate(0.1f);
  EXPECT_GT(std::fabs(seenFromCar(*car).x), 2.0f) << "the camera lags behind the turn";
  Simulate(3);
  EXPECT_NEAR(seenFromCar(*car).x, 0, 0.3f) << "and comes round behind";
  car->transform().localRotation = Quaternion::Euler(0, 180, 0);
  chase->ResetView();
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
  Simulate(0.02f);
  Input::SetTouches({Touch{0, {200, 100}, TouchPhase::Moved}});
  Simulate(0.02f);
  EXPECT_NEAR(orbit->yaw, 30, 1e-3f);
  Vector3 centre = car->transform().position() + Vector3::up();
  EXPECT_NEAR(Vector3::Distance(chase->transform().position(), centre), orbit->distance, 1e-3f);
  chase->ResetView();
  EXPECT_FALSE(orbit->enabled());
  EXPECT_EQ(chase->view(), ChaseCamera::View::ThirdPerson);
  chase->ChangeView();
  EXPECT_EQ(shown, 2) << "each time it is switched on";
}

}  // namespace

// A car towing a trailer: a child object with its own body and wheels.
#include "DriveFixture.h"
#include "drive/Trailer.h"
#include "engine/physics/BallJoint.h"

using namespace ca;

// Builds a trailer with its own body, box and two wheels as a child of the car, tows it, then lets
// it go. The Trailer component goes on last, when body and wheels are in place, and gets half a
// second to attach before the car pulls. Being a child in the hierarchy must not drag the trailer
// along: the joint alone does that, as the last check shows.
TEST_F(DriveTest, CarTowsItsTrailerByTheHitch) {
  CarController* car = MakeCar("Truck");
  auto* trailerObject = GameObject::Create("Trailer");
  trailerObject->transform().SetParent(&car->transform(), false);
  trailerObject->transform().setLocalPosition({0, 0, -5.5f});
  trailerObject->AddComponent<Rigidbody>()->setMass(400);
  auto* box = GameObject::Create("Box");
  box->transform().SetParent(&trailerObject->transform(), false);
  box->transform().setLocalPosition({0, 0.9f, 0});
  box->AddComponent<BoxCollider>()->setSize({1.8f, 0.8f, 3});
  for (float x : {-0.8f, 0.8f}) {
    auto* w = GameObject::Create("TrailerWheel");
    w->transform().SetParent(&trailerObject->transform(), false);
    w->transform().setLocalPosition({x, 0.6f, -0.5f});
    w->AddComponent<WheelCollider>();
  }
  auto* trailer = trailerObject->AddComponent<Trailer>();
  // The trailer's origin lies 5.5 m behind the car's, so this point is at -5.5 + 2.5 = -3.0 in the
  // car's space.
  trailer->hitch = {0, 0.6f, 2.5f};  // just behind the truck's tail
  Simulate(0.5f);
  ASSERT_TRUE(trailer->attached());
  car->input.throttle = 0.6f;
  Simulate(5);
  // The same hitch is worked out from both objects. If the joint holds, the two world points stay
  // within 0.1 m, however the bodies turn.
  Vector3 hitchOnTrailer = trailerObject->transform().TransformPoint(trailer->hitch);
  Vector3 hitchOnCar = car->transform().TransformPoint({0, 0.6f, -3.0f});
  EXPECT_LT(Vector3::Distance(hitchOnTrailer, hitchOnCar), 0.1f) << "held at the hitch";
  EXPECT_GT(trailerObject->transform().position().z, 20.0f) << "pulled along";
  EXPECT_EQ(trailerObject->transform().parent(), &car->transform()) << "still the car's child";
  trailer->Detach();
  car->input = CarInput{.throttle = 1};
  // The origins start 5.5 m apart, so a gap of more than 20 m means that the car drove off alone.
  Simulate(3);
  EXPECT_GT(Vector3::Distance(trailerObject->transform().position(), car->transform().position()), 20.0f)
      << "left behind once unhitched";
}

#pragma once
#include <optional>
#include <string>

#include "drive/CarController.h"
#include "drive/WheelModel.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

// A car built like the game's: a 1,200 kg body box, four wheel colliders and
// a car controller on the root, added last so the wheels and the body exist
// when it wakes.
inline ca::CarController* BuildTestCar(const std::string& name, ca::Vector3 at = {}, float yaw = 0,
                                       std::optional<ca::Vector3> centreOfMass = std::nullopt) {
  auto* root = ca::GameObject::Create(name);
  root->transform().setLocalPosition(at);
  root->transform().setLocalRotation(ca::Quaternion::Euler(0, yaw, 0));
  auto* rb = root->AddComponent<ca::Rigidbody>();
  rb->setMass(1200);
  if (centreOfMass) rb->setCenterOfMass(*centreOfMass);
  auto* body = ca::GameObject::Create("Body");
  body->transform().SetParent(&root->transform(), false);
  body->transform().setLocalPosition({0, 0.8f, 0});
  body->AddComponent<ca::BoxCollider>()->setSize({1.8f, 0.7f, 4.2f});
  auto wheel = [&](const char* n, float x, float z) {
    auto* w = ca::GameObject::Create(n);
    w->transform().SetParent(&root->transform(), false);
    w->transform().setLocalPosition({x, 0.6f, z});
    return w->AddComponent<ca::WheelCollider>();
  };
  ca::WheelCollider* fl = wheel("FL", -0.8f, 1.35f);
  ca::WheelCollider* fr = wheel("FR", 0.8f, 1.35f);
  ca::WheelCollider* rl = wheel("RL", -0.8f, -1.35f);
  ca::WheelCollider* rr = wheel("RR", 0.8f, -1.35f);
  auto* car = root->AddComponent<ca::CarController>();
  car->FrontLeftWheelCollider = fl;
  car->FrontRightWheelCollider = fr;
  car->RearLeftWheelCollider = rl;
  car->RearRightWheelCollider = rr;
  return car;
}

// The visible model of the car's wheel `wheel` ("FL", "FR", "RL", "RR"),
// hung straight under the car as the game's cars have theirs.
inline ca::WheelModel* AddWheelModel(ca::CarController& car, const std::string& wheel) {
  auto* model = ca::GameObject::Create(wheel + "Model");
  model->transform().SetParent(&car.transform(), false);
  auto* follows = model->AddComponent<ca::WheelModel>();
  follows->wheel = car.transform().Find(wheel)->gameObject().GetComponent<ca::WheelCollider>();
  return follows;
}

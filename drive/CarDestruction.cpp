#include "drive/CarDestruction.h"

#include "drive/LoosePart.h"
#include "drive/WheelModel.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

namespace ca {

CA_REGISTER_COMPONENT(CarDestruction)

void CarDestruction::DeclareSchema(SchemaBuilder<CarDestruction>& s) {
  s.field("parts", &CarDestruction::parts)
      .field("partMass", &CarDestruction::partMass)
      .field("partSize", &CarDestruction::partSize)
      .field("scatterSpeed", &CarDestruction::scatterSpeed)
      .field("debrisRestSeconds", &CarDestruction::debrisRestSeconds)
      .field("debrisLifetime", &CarDestruction::debrisLifetime)
      .op("BreakApart", &CarDestruction::BreakApart)
      .op("Restore", &CarDestruction::Restore);
}

void CarDestruction::BreakApart() {
  if (broken_) return;
  broken_ = true;
  Rigidbody* car = gameObject().GetComponentInParent<Rigidbody>();
  Vector3 centre = car ? car->worldCenterOfMass() : transform().position();
  // Nobody drives a wreck: once it and its parts lie still they sleep.
  if (car) car->SetSleepsOnWheels(true);
  for (const Ref<GameObject>& ref : parts) {
    GameObject* part = ref.get();
    if (!part || !part->activeInHierarchy()) continue;
    // The loose copy starts where the part was last shown.
    std::vector<WheelModel*> models = part->GetComponentsInChildren<WheelModel>(true);
    for (WheelModel* model : models) model->Place();
    Transform& t = part->transform();
    // A root copy: nothing of it belongs to the car's body.
    GameObject* loose = GameObject::Instantiate(*part, t.position(), t.rotation());
    loose->name = part->name + " (loose)";
    loose->transform().setLocalScale(t.lossyScale());
    // A wheel's model goes where its wheel is every frame: the copy flies on
    // its own, and the wheel it showed leaves the car with it.
    for (WheelModel* model : loose->GetComponentsInChildren<WheelModel>(true)) model->setEnabled(false);
    for (WheelModel* model : models)
      if (WheelCollider* wheel = model->wheel.get(); wheel && wheel->enabled()) {
        wheel->setEnabled(false);
        lostWheels_.emplace_back(wheel);
      }
    if (!loose->GetComponentInChildren<Collider>()) loose->AddComponent<BoxCollider>()->setSize(partSize);
    Rigidbody* body = loose->GetComponent<Rigidbody>();
    if (!body) body = loose->AddComponent<Rigidbody>();
    body->setMass(partMass);
    body->setIsKinematic(false);
    Vector3 away = (t.position() - centre).normalized();
    Vector3 carVelocity = car ? car->GetPointVelocity(t.position()) : Vector3{};
    body->setVelocity(carVelocity + (away + Vector3::up()).normalized() * scatterSpeed);
    auto* leaving = loose->AddComponent<LoosePart>();
    leaving->restSeconds = debrisRestSeconds;
    leaving->lifetime = debrisLifetime;
    part->SetActive(false);
    debris_.emplace_back(loose);
  }
}

void CarDestruction::Restore() {
  if (!broken_) return;
  broken_ = false;
  for (const Ref<GameObject>& d : debris_)
    if (d) GameObject::Destroy(d.get());
  debris_.clear();
  for (const Ref<GameObject>& part : parts)
    if (part) part->SetActive(true);
  for (const Ref<WheelCollider>& wheel : lostWheels_)
    if (wheel) wheel->setEnabled(true);
  lostWheels_.clear();
  if (Rigidbody* car = gameObject().GetComponentInParent<Rigidbody>()) car->SetSleepsOnWheels(false);
}

void CarDestruction::OnDestroy() {
  // The loose parts leave with the car.
  for (const Ref<GameObject>& d : debris_)
    if (d) GameObject::Destroy(d.get());
}

}  // namespace ca

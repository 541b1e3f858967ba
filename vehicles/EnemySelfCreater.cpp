#include "vehicles/EnemySelfCreater.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/object/GameObject.h"

namespace ca {

CA_REGISTER_COMPONENT(EnemySelfCreater)

void EnemySelfCreater::DeclareSchema(SchemaBuilder<EnemySelfCreater>& s) {
  s.field("eneyVehicle", &EnemySelfCreater::eneyVehicle).field("waypointsContainer", &EnemySelfCreater::waypointsContainer);
}

void EnemySelfCreater::Start() {
  if (eneyVehicle.empty()) {
    Log::Error("EnemySelfCreater on \"" + gameObject().name + "\" has no opponent templates; no opponent starts here");
    return;
  }
  const Ref<AiCarController>& chosen = eneyVehicle[Random::Range(0, static_cast<int>(eneyVehicle.size()))];
  if (!chosen) {
    Log::Error("EnemySelfCreater on \"" + gameObject().name + "\": an opponent template is missing; no opponent starts here");
    return;
  }
  GameObject* copy = GameObject::Instantiate(chosen->gameObject(), transform().position() + Vector3::up(), transform().rotation());
  copy->GetComponent<AiCarController>()->waypointsContainer = waypointsContainer;
  // Templates stand switched off in the scene, where a prefab would sit
  // among the assets; the copy is a live car.
  copy->SetActive(true);
}

}  // namespace ca

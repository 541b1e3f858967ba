#include "drive/WheelModel.h"

#include "engine/object/GameObject.h"
#include "engine/render/Renderer.h"

namespace ca {

CA_REGISTER_COMPONENT(WheelModel)

void WheelModel::DeclareSchema(SchemaBuilder<WheelModel>& s) { s.field("wheel", &WheelModel::wheel); }

void WheelModel::LateUpdate() {
  if (!wheel) return;
  Transform& t = transform();
  Transform* car = t.parent();
  // Only the car's own pose is noted, so the model must hang straight under a root.
  if (!Renderer::AnyDraws() && car && !car->parent()) {
    wheelAt_ = wheel->poseParts();
    carAt_ = car->localPose();
    noted_ = true;
    return;
  }
  noted_ = false;
  Vector3 p;
  Quaternion q;
  wheel->GetWorldPose(p, q);
  t.SetPositionAndRotation(p, q);
}

void WheelModel::Place() {
  if (!noted_) return;
  noted_ = false;
  Vector3 p;
  Quaternion q;
  WheelCollider::PoseFrom(wheelAt_, p, q);
  transform().SetPositionAndRotationUnder(carAt_, p, q);
}

}  // namespace ca

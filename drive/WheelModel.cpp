#include "drive/WheelModel.h"

#include "engine/object/GameObject.h"

namespace ca {

CA_REGISTER_COMPONENT(WheelModel)

void WheelModel::DeclareSchema(SchemaBuilder<WheelModel>& s) { s.field("wheel", &WheelModel::wheel); }

void WheelModel::LateUpdate() {
  if (!wheel) return;
  Vector3 p;
  Quaternion q;
  wheel->GetWorldPose(p, q);
  transform().SetPositionAndRotation(p, q);
}

}  // namespace ca

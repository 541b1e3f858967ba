/*
 * Places its object at a target's position plus a world-space offset late in the frame; without a
 * target it stays put.
 */
#include "vehicles/TargetFollower.h"

#include "engine/object/GameObject.h"

namespace ca {

CA_REGISTER_COMPONENT(TargetFollower)

void TargetFollower::DeclareSchema(SchemaBuilder<TargetFollower>& s) {
  s.field("target", &TargetFollower::target).field("offset", &TargetFollower::offset);
}

void TargetFollower::LateUpdate() {
  if (target) transform().setPosition(target->position() + offset);
}

}  // namespace ca

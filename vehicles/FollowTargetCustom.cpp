/*
 * Moves the object in timed jumps rather than every frame, through a repeating call made by name.
 */
#include "vehicles/FollowTargetCustom.h"

#include "engine/object/GameObject.h"

namespace ca {

CA_REGISTER_COMPONENT(FollowTargetCustom)

void FollowTargetCustom::DeclareSchema(SchemaBuilder<FollowTargetCustom>& s) {
  s.field("target", &FollowTargetCustom::target).field("offset", &FollowTargetCustom::offset).op("Jump", &FollowTargetCustom::Jump);
}

void FollowTargetCustom::Start() { InvokeRepeating("Jump", Interval, Interval); }

void FollowTargetCustom::Jump() {
  // Without a target the object stays put while the timer keeps running.
  if (target) transform().setPosition(target->position() + offset);
}

}  // namespace ca

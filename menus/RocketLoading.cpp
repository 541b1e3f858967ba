/*
 * Decides on each enabling whether to play the loading clip or go straight to the resting depth.
 */
#include "menus/RocketLoading.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Animation.h"

namespace ca {

CA_REGISTER_COMPONENT(RocketLoading)

void RocketLoading::DeclareSchema(SchemaBuilder<RocketLoading>& s) { s.field("isLoaded", &RocketLoading::isLoaded); }

void RocketLoading::OnEnable() {
  if (isLoaded) {
    transform().setLocalPosition({transform().localPosition().x, transform().localPosition().y, 0.74f});
    return;
  }
  if (Animation* animation = GetComponent<Animation>()) animation->Play("Rocket Loading");
  // Later showings take the branch above. As the field defaults to true, the clip plays only after
  // something has set it to false.
  isLoaded = true;
}

}  // namespace ca

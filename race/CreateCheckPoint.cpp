/*
 * Makes one copy of a template object on request, moves it to a marker's position and hangs it
 * under an optional parent.
 */
#include "race/CreateCheckPoint.h"

#include "engine/base/Log.h"

namespace ca {

CA_REGISTER_COMPONENT(CreateCheckPoint)

void CreateCheckPoint::DeclareSchema(SchemaBuilder<CreateCheckPoint>& s) {
  s.field("parent", &CreateCheckPoint::parent)
      .field("clone", &CreateCheckPoint::clone)
      .field("transformPos", &CreateCheckPoint::transformPos)
      .op("createObject", &CreateCheckPoint::createObject);
}

GameObject* CreateCheckPoint::createObject() {
  if (!clone || !transformPos) {
    Log::Error("CreateCheckPoint " + gameObject().name + ": clone and transformPos must be set");
    return nullptr;
  }
  GameObject* copy = GameObject::Instantiate(*clone, clone->transform().position(), clone->transform().rotation());
  // Placed before parenting: the true passed to SetParent keeps the world position set here,
  // whatever the parent's own position.
  copy->transform().setPosition(transformPos->position());
  copy->transform().SetParent(parent ? &parent->transform() : nullptr, true);
  return copy;
}

}  // namespace ca

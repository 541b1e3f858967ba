#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/object/Transform.h"

namespace ca {

// A placement aid: copies a checkpoint template to a given position under a parent.
class CreateCheckPoint : public Behaviour {
  CA_COMPONENT(CreateCheckPoint)
 public:
  Ref<GameObject> parent;
  Ref<GameObject> clone;  // the checkpoint template
  Ref<Transform> transformPos;

  // The copy keeps the template's rotation and its world position under `parent`.
  GameObject* createObject();
};

}  // namespace ca

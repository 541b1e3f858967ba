#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// Start hook of a scene: tidies away the publisher services' loading panel
// and on-screen log.
class GameScene : public Behaviour {
  CA_COMPONENT(GameScene)
 public:
  void Start() override;
};

}  // namespace ca

#pragma once
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/ui/PointerHandler.h"

namespace ca {

// A clickable object that loads the scene `sceneName` in place of this one.
class SceneLoader : public Behaviour, public PointerHandler {
  CA_COMPONENT(SceneLoader)
 public:
  std::string sceneName;

  void OnPointerClick(const PointerEvent&) override;
};

}  // namespace ca

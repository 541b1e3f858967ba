#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// The race scene's back key: loads the menu scene at once.
class BackController : public Behaviour {
  CA_COMPONENT(BackController)
 public:
  static constexpr const char* MenuScene = "UIScene";

  void Update() override;
};

// The menu scene's back key: quits the game. Hides its `back` object when shown.
class OnBack : public Behaviour {
  CA_COMPONENT(OnBack)
 public:
  Ref<GameObject> back;

  void OnEnable() override;
  void Update() override;
};

}  // namespace ca

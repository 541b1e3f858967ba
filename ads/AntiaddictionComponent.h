#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SceneSingleton.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// The publisher services' anti-addiction component, as far as the game
// uses it: the two overlays it can hide. Its checks are the publisher's
// and not part of this build.
class AntiaddictionComponent : public Behaviour {
  CA_COMPONENT(AntiaddictionComponent)
 public:
  static inline SceneSingleton<AntiaddictionComponent> instance;

  Ref<GameObject> loadingPanel;
  Ref<GameObject> logCanvas;

  void Awake() override { instance.claim(*this); }
  void ShowLoadingPanel(bool show);
  void CanvasLogEnable(bool enable);
};

}  // namespace ca

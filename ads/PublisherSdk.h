#pragma once
#include "ads/AdComponent.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// The publisher SDK's entry: one object, started with the game and kept
// across scene loads, that carries the ad component, the native-message
// receiver and the desktop's house ads. Until it has started, `Ad` is empty
// and every ad request fails.
class PublisherSdk : public Behaviour {
  CA_COMPONENT(PublisherSdk)
 public:
  static constexpr const char* ObjectName = "PublisherSdk";
  static inline Ref<AdComponent> Ad;

  // Makes the entry object (once; a second start only changes the answer).
  static AdComponent& Start(AdAnswer answer);

  void Awake() override;
};

}  // namespace ca

#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace ca {

// Blinks a UI element (0.3 s on, 0.3 s off) for as long as its object is shown.
class BlinkImage : public Behaviour {
  CA_COMPONENT(BlinkImage)
 public:
  static constexpr float HalfPeriod = 0.3f;

  Ref<Image> flashingText;

  void OnEnable() override;
};

// The same for a text.
class BlinkText : public Behaviour {
  CA_COMPONENT(BlinkText)
 public:
  Ref<Text> flashingText;

  void OnEnable() override;
};

}  // namespace ca

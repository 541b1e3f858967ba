#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/ui/Slider.h"

namespace ca {

// The treasure-box panel: each tap fills the bar by a random gain, the bar
// drains by itself, and once it reaches a hidden threshold a video ad is
// asked for (under an empty key: no reward) and the panel closes.
class TreasureBoxManager : public Behaviour {
  CA_COMPONENT(TreasureBoxManager)
 public:
  Ref<Slider> BoxSlider;
  float MaxValue = 100;
  float LostSpeed = 10;  // per second

  void OnEnable() override;
  void Update() override;
  void OnClickOpenBox();
  void Play() {}

  float tapGain() const { return randomIncrement; }
  float threshold() const { return TriggerValue; }
  bool finished() const { return IsFinish; }

 private:
  Coroutine Drain();

  float randomIncrement = 0;
  float TriggerValue = 0;
  bool IsFinish = false;
};

}  // namespace ca

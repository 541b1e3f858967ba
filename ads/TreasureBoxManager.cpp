/*
 * Runs one round of the tapping game per enabling. OnEnable resets the bar and draws the gain and
 * the threshold, taps raise the bar while the Drain coroutine lowers it, and Update ends the round
 * at the threshold. IsFinish is the shared flag that stops both Drain and Update.
 */
#include "ads/TreasureBoxManager.h"

#include <exception>
#include <string>

#include "ads/AdRequests.h"
#include "ads/PublisherSdk.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"

namespace ca {

CA_REGISTER_COMPONENT(TreasureBoxManager)

void TreasureBoxManager::DeclareSchema(SchemaBuilder<TreasureBoxManager>& s) {
  s.field("BoxSlider", &TreasureBoxManager::BoxSlider)
      .field("MaxValue", &TreasureBoxManager::MaxValue)
      .field("LostSpeed", &TreasureBoxManager::LostSpeed)
      .op("OnClickOpenBox", &TreasureBoxManager::OnClickOpenBox)
      .op("Play", &TreasureBoxManager::Play);
}

void TreasureBoxManager::OnEnable() {
  // Must be cleared before Drain starts, since its loop runs only while this is false.
  IsFinish = false;
  Slider* slider = BoxSlider.get();
  if (slider) {
    slider->maxValue = MaxValue;
    slider->setValue(0);
  }
  StartCoroutine(Drain());
  // One gain is drawn per round and used for every tap; a MaxValue of 100 gives 5 to 30.
  randomIncrement = Random::Range(MaxValue * 0.05f, MaxValue * 0.3f);
  float max = slider ? slider->maxValue : MaxValue;
  // Centred on half the bar, give or take a fifth of it: a maximum of 100 gives 30 to 70.
  TriggerValue = Random::Range(max * 0.5f - max * 0.2f, max * 0.5f + max * 0.2f);
  Log::Info(std::to_string(TriggerValue));
  Log::Info(std::to_string(randomIncrement));
}

Coroutine TreasureBoxManager::Drain() {
  while (!IsFinish) {
    // Scaled by frame time: at a LostSpeed of 10, a frame of 0.1 seconds takes off 1.
    if (Slider* slider = BoxSlider.get()) slider->setValue(slider->value() - Time::deltaTime * LostSpeed);
    co_await NextFrame{};
  }
}

void TreasureBoxManager::OnClickOpenBox() {
  if (Slider* slider = BoxSlider.get()) slider->setValue(slider->value() + randomIncrement);
}

void TreasureBoxManager::Update() {
  Slider* slider = BoxSlider.get();
  if (!slider || IsFinish || slider->value() < TriggerValue) return;
  // Set before the request, so the round asks for one video even if the request throws.
  IsFinish = true;
  ++AdRequests::rewarded;
  try {
    AdComponent* ad = PublisherSdk::Ad.get();
    if (!ad) throw std::runtime_error("the publisher SDK has not started: no ad component");
    ad->ShowRewardedVideoAd({""});  // an empty key: nothing answers it
  } catch (const std::exception& e) {
    Log::Error(std::string("TreasureBoxManager: ") + e.what());
  }
  // Reached after a failed request too, so the panel closes either way.
  gameObject().SetActive(false);
}

}  // namespace ca

#pragma once
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace ca {

// The native side of the publisher SDK on the desktop: ads of our own, drawn
// over the game on the SDK's canvas. A rewarded video is a full-screen panel
// that counts its seconds down in real time (the game may be slowed under
// it); waiting it out sends the reward message back through the native
// message queue, closing it early sends nothing. An interstitial is a panel
// with a close button. Nothing in the game waits for either.
class HouseAds : public Behaviour {
  CA_COMPONENT(HouseAds)
 public:
  static constexpr float VideoSeconds = 5.0f;

  Ref<GameObject> videoPanel;
  Ref<Image> videoBar;  // fills as the video plays
  Ref<Text> videoCountdown;
  Ref<GameObject> interstitialPanel;

  // Builds the canvas and its panels under `sdk`, all closed.
  static HouseAds* Build(GameObject& sdk);

  // A new video replaces one still playing, key and countdown.
  bool ShowRewardedVideo(const std::string& key);
  bool ShowInterstitial(const std::string& format);
  void CloseVideo();
  void CloseInterstitial();

  bool videoShowing() const { return videoPanel && videoPanel->activeSelf(); }
  bool interstitialShowing() const { return interstitialPanel && interstitialPanel->activeSelf(); }
  // Whether an ad of the running SDK covers the game now, whatever scene
  // shows under it.
  static bool AnyShowing();

  void Awake() override;
  void OnDestroy() override;
  float videoRemaining() const { return remaining_; }

  void Update() override;

 private:
  void refreshVideo();
  std::string key_;
  float remaining_ = 0;
};

}  // namespace ca

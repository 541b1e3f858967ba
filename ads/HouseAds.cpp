/*
 * Draws the ads as panels under the SDK's object and plays the native side of a rewarded video.
 * Build creates both panels closed. ShowRewardedVideo stores the key and opens its panel, Update
 * counts the time down, and at the end the key is posted to the NativeMsgReceiver as a reward.
 * Whether an ad is showing is kept only in its panel's active flag, so hiding the video panel also
 * stops the countdown.
 */
#include "ads/HouseAds.h"

#include <algorithm>
#include <cmath>

#include "ads/NativeMsgReceiver.h"
#include "core/LocalizedText.h"
#include "core/StringTable.h"
#include "engine/base/Log.h"
#include "engine/platform/NativeMessages.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace ca {

CA_REGISTER_COMPONENT(HouseAds)

void HouseAds::DeclareSchema(SchemaBuilder<HouseAds>& s) {
  s.field("videoPanel", &HouseAds::videoPanel)
      .field("videoBar", &HouseAds::videoBar)
      .field("videoCountdown", &HouseAds::videoCountdown)
      .field("interstitialPanel", &HouseAds::interstitialPanel)
      .op("CloseVideo", &HouseAds::CloseVideo)
      .op("CloseInterstitial", &HouseAds::CloseInterstitial);
}

namespace {

// Where a node sits in its parent. Anchors are fractions of the parent: {0, 0} to {1, 1} with size
// {0, 0} covers it all, while two equal anchors mark a point and size is then the node's own width
// and height.
struct Box {
  Vector2 anchorMin, anchorMax, size, position{0, 0};
};

GameObject* Node(GameObject& parent, const char* name, const Box& box) {
  GameObject* o = GameObject::Create(name);
  o->transform().SetParent(&parent.transform(), false);
  auto* rt = o->AddComponent<RectTransform>();
  rt->anchorMin = box.anchorMin;
  rt->anchorMax = box.anchorMax;
  rt->sizeDelta = box.size;
  rt->anchoredPosition = box.position;
  return o;
}

Image* Fill(GameObject& o, Color color) {
  auto* image = o.AddComponent<Image>();
  image->color = color;
  return image;
}

// A label in the player's language: `key` names its text in the string table.
Text* Label(GameObject& parent, const char* name, const Box& box, const char* key, int size, Color color) {
  GameObject* o = Node(parent, name, box);
  auto* label = o->AddComponent<Text>();
  label->fontSize = size;
  label->alignment = TextAnchor::MiddleCenter;
  label->color = color;
  // The label ignores the pointer, so a tap on the X reaches the button beneath it.
  label->raycastTarget = false;
  // An empty key marks a label whose text is set in code: the X of a close button and the
  // countdown. It gets no LocalizedText.
  if (*key) {
    // Woken once its key is set: the text follows the key from the start.
    o->SetActive(false);
    o->AddComponent<LocalizedText>()->key = key;
    o->SetActive(true);
  }
  return label;
}

void CloseButton(GameObject& panel, GameObject& sdk, const char* operation) {
  GameObject* close = Node(panel, "Close", {{1, 1}, {1, 1}, {84, 84}, {-62, -62}});
  Fill(*close, {0.1f, 0.1f, 0.12f, 0.9f});
  // The listener finds its method by component name and operation, so the operation must be one
  // that DeclareSchema registers with op. Its target is the SDK's object, which holds the
  // HouseAds, not the panel.
  close->AddComponent<Button>()->onClick.push_back(UiEvent{&sdk, "HouseAds", operation, std::nullopt});
  Label(*close, "Label", {{0, 0}, {1, 1}, {0, 0}}, "", 44, Color::white())->text = "X";
}

constexpr Color kGold{1.0f, 0.82f, 0.19f, 1};

}  // namespace

HouseAds* HouseAds::Build(GameObject& sdk) {
  auto* canvas = sdk.AddComponent<Canvas>();
  canvas->sortingOrder = 100;  // over every canvas of the game but the keyboard focus frame
  auto* house = sdk.AddComponent<HouseAds>();

  // The video is drawn over an interstitial that is still open.
  GameObject* inter = Node(sdk, "Interstitial", {{0, 0}, {1, 1}, {0, 0}});
  Fill(*inter, {0, 0, 0, 0.75f});
  GameObject* card = Node(*inter, "Card", {{0.5f, 0.5f}, {0.5f, 0.5f}, {760, 420}});
  Fill(*card, {0.12f, 0.36f, 0.72f, 1});
  Label(*card, "Title", {{0.5f, 0.68f}, {0.5f, 0.68f}, {520, 90}}, "menu.title", 60, kGold);
  Label(*card, "Body", {{0.5f, 0.4f}, {0.5f, 0.4f}, {700, 110}}, "ads.interstitialBody", 34, Color::white());
  CloseButton(*card, sdk, "CloseInterstitial");
  house->interstitialPanel = inter;
  inter->SetActive(false);

  GameObject* video = Node(sdk, "RewardedVideo", {{0, 0}, {1, 1}, {0, 0}});
  Fill(*video, {0.04f, 0.06f, 0.1f, 0.97f});
  Label(*video, "Title", {{0.5f, 0.66f}, {0.5f, 0.66f}, {1000, 110}}, "ads.videoTitle", 64, kGold);
  Label(*video, "Body", {{0.5f, 0.52f}, {0.5f, 0.52f}, {1000, 70}}, "ads.videoBody", 36, Color::white());
  GameObject* track = Node(*video, "Bar", {{0.5f, 0.34f}, {0.5f, 0.34f}, {720, 34}});
  Fill(*track, {1, 1, 1, 0.18f});
  GameObject* fill = Node(*track, "Fill", {{0, 0}, {1, 1}, {0, 0}});
  house->videoBar = Fill(*fill, kGold);
  // As a horizontally filled image the bar shows fillAmount, from 0 to 1, as a share of its width.
  house->videoBar->type = ImageType::Filled;
  house->videoBar->fillMethod = FillMethod::Horizontal;
  house->videoBar->fillAmount = 0;
  house->videoCountdown = Label(*video, "Countdown", {{0.5f, 0.25f}, {0.5f, 0.25f}, {720, 56}}, "", 30, Color::white());
  CloseButton(*video, sdk, "CloseVideo");
  house->videoPanel = video;
  video->SetActive(false);
  return house;
}

bool HouseAds::ShowRewardedVideo(const std::string& key) {
  // Key, time and display are all reset before the panel opens, so its first frame shows an empty
  // bar and the full five seconds, with nothing left from an earlier video.
  key_ = key;
  remaining_ = VideoSeconds;
  refreshVideo();
  if (!videoPanel) return false;
  videoPanel->SetActive(true);
  return true;
}

bool HouseAds::ShowInterstitial(const std::string& format) {
  if (!interstitialPanel) return false;
  Log::Info("publisher SDK: " + format);
  interstitialPanel->SetActive(true);
  return true;
}

void HouseAds::CloseVideo() {
  // Closing a video that is not showing changes nothing and logs nothing.
  if (!videoShowing()) return;
  videoPanel->SetActive(false);
  Log::Info("publisher SDK: the rewarded video was closed before its end; no reward");
}

namespace {
// The SDK's object outlives scene loads; there is one at a time.
HouseAds* running = nullptr;
}  // namespace

void HouseAds::Awake() { running = this; }

void HouseAds::OnDestroy() {
  // Cleared only while it still points here, so an instance that woke later keeps its place when
  // this one is destroyed.
  if (running == this) running = nullptr;
}

bool HouseAds::AnyShowing() { return running && (running->videoShowing() || running->interstitialShowing()); }

void HouseAds::CloseInterstitial() {
  if (interstitialPanel) interstitialPanel->SetActive(false);
}

void HouseAds::Update() {
  if (!videoShowing()) return;
  // Real seconds: the revive offer slows the game's clock a thousandfold.
  remaining_ -= Time::unscaledDeltaTime;
  // A remaining time of exactly 0 already counts as watched to the end.
  if (remaining_ > 0) {
    refreshVideo();
    return;
  }
  // Hidden before the reward is posted: the next Update then returns at its first check, so one
  // video posts at most one reward.
  videoPanel->SetActive(false);
  // The message is addressed to this object by name, so the receiver has to be on this same
  // object; without one no reward is posted.
  NativeMsgReceiver* receiver = gameObject().GetComponent<NativeMsgReceiver>();
  if (receiver) NativeMessages::Post(gameObject().name, "OnRewardedVideoAdSuccess", key_);
}

void HouseAds::refreshVideo() {
  // Clamped so that the bar stays within 1 and the countdown does not go below 0. With 3.2 seconds
  // left the bar is at 1 - 3.2 / 5 = 0.36, and the label rounds up to 4, so it reads 1 until the
  // last second has run out.
  float left = std::max(remaining_, 0.0f);
  if (videoBar) videoBar->fillAmount = 1 - left / VideoSeconds;
  if (videoCountdown)
    videoCountdown->text = StringTable::Format("ads.videoCountdown", {std::to_string(static_cast<int>(std::ceil(left)))});
}

}  // namespace ca

/*
 * Connects the settings controls with two stores: the player record for controls, sound and
 * handling, and GameSettings for language and graphics. Opening the popup copies the stored values
 * into the controls, and each operation then applies a choice and stores it. Language and graphics
 * do not depend on the player record, so they work without one.
 */
#include "menus/SettingMenuManger.h"

#include "ads/ADManager.h"
#include "core/GameSettings.h"
#include "core/PlayerDataController.h"
#include "drive/CarController.h"
#include "drive/DrivingControls.h"
#include "drive/VehicleSettings.h"
#include "engine/audio/AudioListener.h"
#include "engine/base/Log.h"

namespace ca {

CA_REGISTER_COMPONENT(SettingMenuManger)

void SettingMenuManger::DeclareSchema(SchemaBuilder<SettingMenuManger>& s) {
  s.field("Tilt", &SettingMenuManger::Tilt)
      .field("Steering", &SettingMenuManger::Steering)
      .field("buttons", &SettingMenuManger::buttons)
      .field("TiltSprite", &SettingMenuManger::TiltSprite)
      .field("SteeringSprite", &SettingMenuManger::SteeringSprite)
      .field("buttonsSprite", &SettingMenuManger::buttonsSprite)
      .field("toggleSound", &SettingMenuManger::toggleSound)
      .field("toggleModes", &SettingMenuManger::toggleModes)
      .field("languageChoices", &SettingMenuManger::languageChoices)
      .field("graphicsChoices", &SettingMenuManger::graphicsChoices)
      .field("choiceSprite", &SettingMenuManger::choiceSprite)
      .op("ChangeController", &SettingMenuManger::ChangeController)
      .op("ToggleSound", &SettingMenuManger::ToggleSound)
      .op("ToggleModes", &SettingMenuManger::ToggleModes)
      .op("SetLanguage", &SettingMenuManger::SetLanguage)
      .op("SetGraphics", &SettingMenuManger::SetGraphics);
}

namespace {

// A non-null result also proves that the store exists, which is why callers use Instance for
// saving without another check. The store owns the record.
PlayerDataSerializeable* Record() {
  PlayerDataController* store = PlayerDataController::Instance.get();
  return store && store->playerData ? store->playerData.get() : nullptr;
}

// An image without a matching sprite keeps its present look.
void Look(const Ref<Image>& image, const std::vector<Asset<Sprite>>& sprites, bool selected) {
  size_t i = selected ? 1 : 0;
  if (image && i < sprites.size()) image->sprite = sprites[i];
}

// Changes the shared setting only; cars that already exist must also be told, as ToggleModes does.
void ApplyHandling(bool racing) {
  VehicleSettings::behaviorType = static_cast<int>(racing ? BehaviorType::Racing : BehaviorType::Drift);
}

}  // namespace

void SettingMenuManger::OnEnable() {
  // Comes before the record check, so language and graphics are shown even without a player
  // record.
  showGameSettings();
  PlayerDataSerializeable* p = Record();
  if (!p) return;
  ChangeController(p->SelectedControl);
  // Setting the toggles silently keeps their callbacks from treating the loaded values as a
  // player's choice.
  if (toggleSound) toggleSound->SetIsOnWithoutNotify(p->isSoundOn);
  if (toggleModes) toggleModes->SetIsOnWithoutNotify(p->isRacingModeOn);
  // The record decides when the scene has no handling toggle.
  ApplyHandling(toggleModes ? toggleModes->isOn() : p->isRacingModeOn);
  ADManager::Instance().ShowWhiteAd();
}

void SettingMenuManger::ChangeController(int index) {
  PlayerDataSerializeable* p = Record();
  // 0 is buttons, 1 tilt and 2 steering wheel, so exactly one control gets the selected look. Any
  // other index keeps the current choice and looks, though the record is still saved below.
  if (index >= 0 && index <= 2) {
    VehicleSettings::SetControlChoice(index);
    if (p) p->SelectedControl = index;
    Look(Tilt, TiltSprite, index == 1);
    Look(Steering, SteeringSprite, index == 2);
    Look(buttons, buttonsSprite, index == 0);
  }
  if (p) PlayerDataController::Instance->Save();
}

// Reads the toggle instead of flipping the stored value, so the toggle must already be in its new
// state.
void SettingMenuManger::ToggleSound() {
  PlayerDataSerializeable* p = Record();
  if (!toggleSound || !p) return;
  AudioListener::volume = toggleSound->isOn() ? 1.0f : 0.0f;
  p->isSoundOn = toggleSound->isOn();
  PlayerDataController::Instance->Save();
}

void SettingMenuManger::ToggleModes() {
  PlayerDataSerializeable* p = Record();
  if (!toggleModes || !p) return;
  // The shared setting changes before the cars below are asked to apply it.
  ApplyHandling(toggleModes->isOn());
  p->isRacingModeOn = toggleModes->isOn();
  PlayerDataController::Instance->Save();
  // Cars already driving take the new handling at once.
  if (DrivingControls* controls = DrivingControls::instance.get())
    for (const Ref<CarController>& car : controls->cars)
      if (car) car->ApplyBehavior();
}

void SettingMenuManger::SetLanguage(std::string name) {
  std::optional<Language> language = StringTable::Parse(name);
  // An unknown name is logged and leaves the language as it was.
  if (!language) {
    Log::Error("SettingMenuManger.SetLanguage: \"" + name + "\" is not zh or en");
    return;
  }
  GameSettings::SetLanguage(*language);
  showGameSettings();
}

void SettingMenuManger::SetGraphics(std::string name) {
  // A name's position is used as its enum value, so the table and the enum must keep the same
  // order. The match is exact, including upper and lower case.
  for (size_t i = 0; i < std::size(EnumNames<GraphicsQuality>::names); ++i) {
    if (name != EnumNames<GraphicsQuality>::names[i]) continue;
    GameSettings::SetGraphics(static_cast<GraphicsQuality>(i));
    showGameSettings();
    return;
  }
  Log::Error("SettingMenuManger.SetGraphics: \"" + name + "\" is not low, medium or high");
}

// Element i of each list stands for enum value i: graphics value 1 gives the second control the
// selected look. The lists must therefore follow the enum order.
void SettingMenuManger::showGameSettings() {
  const GameSettings& g = GameSettings::Current();
  for (size_t i = 0; i < languageChoices.size(); ++i)
    Look(languageChoices[i], choiceSprite, i == static_cast<size_t>(StringTable::current()));
  for (size_t i = 0; i < graphicsChoices.size(); ++i) Look(graphicsChoices[i], choiceSprite, i == static_cast<size_t>(g.graphics));
}

}  // namespace ca

#pragma once
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

namespace ca {

// The settings popup: control choice (buttons, tilt, steering wheel), sound
// and racing or drift handling, kept in the progress record, and the game's
// own language and graphics settings. Each choice applies and saves at once.
class SettingMenuManger : public Behaviour {
  CA_COMPONENT(SettingMenuManger)
 public:
  Ref<Image> Tilt, Steering, buttons;  // the control-choice controls
  // Element 0 the unselected look, element 1 the selected look.
  std::vector<Asset<Sprite>> TiltSprite, SteeringSprite, buttonsSprite;
  Ref<Toggle> toggleSound;
  Ref<Toggle> toggleModes;  // on: racing handling; off: drift
  // The language controls (Chinese, English) and graphics controls (low,
  // medium, high), showing the chosen one in choiceSprite's element 1.
  std::vector<Ref<Image>> languageChoices, graphicsChoices;
  std::vector<Asset<Sprite>> choiceSprite;

  void OnEnable() override;

  void ChangeController(int index);
  void ToggleSound();
  void ToggleModes();
  void SetLanguage(std::string name);
  void SetGraphics(std::string name);

 private:
  void showGameSettings();
};

}  // namespace ca

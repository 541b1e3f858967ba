#pragma once
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SceneSingleton.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "race/RaceOverlay.h"
#include "race/RunOutcome.h"

namespace ca {

// The in-race overlay: the player's health and its bar, the air-time
// readouts and best air time, and the result screen and revive prompt that
// the run's outcome (RunOutcome) opens. Scenes and scripts end a run through
// the overlay's operations by name; they hand on to the RunOutcome.
class HudMenuManager : public Behaviour, public RaceOverlay {
  CA_COMPONENT(HudMenuManager)
 public:
  static inline SceneSingleton<HudMenuManager> instance;
  static constexpr float MAX_HEALTH = 100.0f;
  static inline float Damage = 20.0f;  // health one hit takes away
  static constexpr float AddedSeconds = 20.0f;
  static constexpr float FreezeDelay = RunOutcome::FreezeDelay;
  static constexpr float ResultDelay = RunOutcome::ResultDelay;

  float currentHealth = 100.0f;  // hits may take it below 0; heals stop at 100

  Ref<GameObject> gameOverMenu;  // the result screen
  Ref<GameObject> reviveMenu;    // the revive prompt
  Ref<GameObject> loading;       // shown by screens just before they load a scene
  Ref<Image> PlayerHealth;       // health bar, by fill amount
  Ref<GameObject> CameraTutorial;
  std::vector<Ref<GameObject>> buttonsToHide;  // hidden in MEGA mode
  Ref<GameObject> UiText;                      // the add-time prompt
  std::vector<Ref<Text>> AirTimeText;          // running air-time readouts
  Ref<Text> BestAirTimeText;

  void Awake() override;
  void OnDestroy() override;

  void refreshHealth();
  void AddHealth(float health);
  void doDamage();
  void AddTime() override;
  void UpdateAirTimeText(float Time);
  void SaveAirTime(float Time);

  // The run's outcome, by the names scenes and scripts use.
  void GameOver();
  void GameOverByNoRevive();
  void GameOverByFinish();
  void GameComplete();
  void FreezVehicle();
  void Revive();

  // --- RaceOverlay ---
  void ShowResult() override;
  void ShowRevive() override;
  void Revived() override;
  bool OfferTime() override;
  bool TimeOffered() const override;

  // Scene events call these; the HUD shows nothing for them.
  void WrongWay() {}
  void RightWay() {}
  void LapComplete() {}
  void LapCompleteRemove() {}
  void updatePos(int) {}

  // The text a float shows as: shortest form, a whole number without a point.
  static std::string FloatText(float value);

 private:
  static RunOutcome* outcome();
  void show(const Ref<GameObject>& panel, const char* name);
  void showBestAirTime();
};

}  // namespace ca

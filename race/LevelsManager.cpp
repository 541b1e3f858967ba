/*
 * Switches on the level that the game mode and level number in MConstants call for, and textures
 * the mega course. Awake picks the free-driving area, a MegaLevels entry or a Levels entry; Start
 * then sets the materials. The story camera methods look the level up again on each call instead
 * of storing it, so they follow MConstants if it changes. PlayerLaps and the lap limit sit here
 * for the lap line to update and compare.
 */
#include "race/LevelsManager.h"

#include "core/MConstants.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

namespace ca {

CA_REGISTER_COMPONENT(LevelsManager)

void LevelsManager::DeclareSchema(SchemaBuilder<LevelsManager>& s) {
  s.field("Levels", &LevelsManager::Levels)
      .field("MegaLevels", &LevelsManager::MegaLevels)
      .field("currentLevelsNumbersOfLaps", &LevelsManager::currentLevelsNumbersOfLaps)
      .field("PlayerLaps", &LevelsManager::PlayerLaps)
      .field("freeModeLevel", &LevelsManager::freeModeLevel)
      .field("freeModeSpawnPoint", &LevelsManager::freeModeSpawnPoint)
      .field("greenCheckPointMaterial", &LevelsManager::greenCheckPointMaterial)
      .field("megaMaterial", &LevelsManager::megaMaterial)
      .field("megaTextures", &LevelsManager::megaTextures)
      .field("megaBaseMaterial", &LevelsManager::megaBaseMaterial)
      .field("megaBaseTextures", &LevelsManager::megaBaseTextures)
      .op("ShowStoryCamera", &LevelsManager::ShowStoryCamera)
      .op("HideStoryCamera", &LevelsManager::HideStoryCamera);
}

// Level numbers count from 1: number 1 gives element 0, while 0 or size + 1 gives null. An empty
// entry also gives null, so callers need just one test.
Level* LevelsManager::Entry(const std::vector<Ref<Level>>& list, int number) {
  if (number < 1 || number > static_cast<int>(list.size())) return nullptr;
  return list[number - 1].get();
}

Level* LevelsManager::currentLevel() const { return Entry(Levels, MConstants::CurrentLevelNumber); }

Level* LevelsManager::currentModeLevel() const {
  return Entry(MConstants::CurrentGameMode == MConstants::GAME_MODES::MEGA ? MegaLevels : Levels,
               MConstants::CurrentLevelNumber);
}

void LevelsManager::Awake() {
  // Claimed before a level is activated, because activation runs that level's code at once and the
  // manager can then already be found.
  instance.claim(*this);
  if (MConstants::CurrentGameMode == MConstants::GAME_MODES::FREE) {
    if (freeModeLevel)
      freeModeLevel->SetActive(true);
    else
      Log::Error("LevelsManager: freeModeLevel is not set; the free-driving area stays off");
    // FREE mode stops here even when its area is missing, so no numbered level is switched on in
    // its place.
    return;
  }
  // Activating the level runs its on-enable step at once.
  if (Level* level = currentModeLevel())
    level->gameObject().SetActive(true);
  else
    Log::Error("LevelsManager: no level " + std::to_string(MConstants::CurrentLevelNumber) + " in " +
               (MConstants::CurrentGameMode == MConstants::GAME_MODES::MEGA ? "MegaLevels" : "Levels"));
}

void LevelsManager::Start() { dressMegaCourse(); }

void LevelsManager::dressMegaCourse() {
  // The materials are shared assets: the textures show on everything using them.
  if (MConstants::CurrentGameMode == MConstants::GAME_MODES::MEGA) {
    if (megaTextures.empty()) return;  // a scene without a mega course
    int a = Random::Range(0, static_cast<int>(megaTextures.size()));
    // One index serves both lists, so it is checked before either material changes. With 4
    // megaTextures and 3 megaBaseTextures, drawing 3 logs the error and leaves both as they were,
    // never a mismatched pair.
    if (a >= static_cast<int>(megaBaseTextures.size())) {
      Log::Error("LevelsManager: megaBaseTextures has no entry " + std::to_string(a) +
                 " to go with megaTextures; the mega course keeps its textures");
      return;
    }
    if (megaMaterial) megaMaterial->mainTexture = megaTextures[a];
    if (megaBaseMaterial) megaBaseMaterial->mainTexture = megaBaseTextures[a];
    return;
  }
  // Outside MEGA the base material goes back to entry 0; as a shared asset it could otherwise
  // still carry the texture of an earlier mega run.
  if (megaBaseTextures.empty()) return;
  if (megaBaseMaterial) megaBaseMaterial->mainTexture = megaBaseTextures[0];
}

bool LevelsManager::ShowStoryCamera() {
  Level* level = currentModeLevel();
  if (!level || !level->storyCamera) return false;
  // A camera under an inactive object cannot be seen (FREE mode leaves the
  // numbered levels off): holding the run for it would show a frozen car.
  Transform* parent = level->storyCamera->transform().parent();
  // Tests the parent, not the camera itself, which may well be off until the next line shows it. A
  // camera with no parent passes.
  if (parent && !parent->gameObject().activeInHierarchy()) return false;
  level->storyCamera->SetActive(true);
  return true;
}

void LevelsManager::HideStoryCamera() {
  // The Levels entry is hidden in every mode, and MEGA then hides its own entry as well. Hiding a
  // camera that was not shown does no harm, so this can be called whatever ShowStoryCamera
  // returned.
  if (Level* level = currentLevel(); level && level->storyCamera) level->storyCamera->SetActive(false);
  if (MConstants::CurrentGameMode != MConstants::GAME_MODES::MEGA) return;
  if (Level* mega = Entry(MegaLevels, MConstants::CurrentLevelNumber); mega && mega->storyCamera)
    mega->storyCamera->SetActive(false);
}

}  // namespace ca

#pragma once
#include <vector>

#include "engine/object/Asset.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SceneSingleton.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "race/Level.h"

namespace ca {

// Turns on the one level chosen in the menus (or the free-driving area),
// dresses the mega course, shows the level's story camera for the countdown,
// and holds the scene-wide race settings the other race parts read.
class LevelsManager : public Behaviour {
  CA_COMPONENT(LevelsManager)
 public:
  static inline SceneSingleton<LevelsManager> instance;

  std::vector<Ref<Level>> Levels;      // LEVEL list: level n is entry n - 1
  std::vector<Ref<Level>> MegaLevels;  // MEGA list
  int currentLevelsNumbersOfLaps = 2;
  int PlayerLaps = 0;
  Ref<GameObject> freeModeLevel;
  Ref<GameObject> freeModeSpawnPoint;
  Asset<Material> greenCheckPointMaterial;
  Asset<Material> megaMaterial;
  std::vector<Asset<Texture>> megaTextures;
  Asset<Material> megaBaseMaterial;
  std::vector<Asset<Texture>> megaBaseTextures;  // entry i goes with megaTextures[i]

  void Awake() override;
  void Start() override;

  // Shows the current level's story camera; false when it has none or the
  // camera could not be seen (its level is not the active one).
  bool ShowStoryCamera();
  void HideStoryCamera();

  // Entry CurrentLevelNumber - 1 of Levels, which every mode reads its
  // per-level values from; null when the list has no such entry.
  Level* currentLevel() const;
  // The same entry of MegaLevels in MEGA mode, of Levels otherwise.
  Level* currentModeLevel() const;
  // Entry `number` - 1 of `list`, or null.
  static Level* Entry(const std::vector<Ref<Level>>& list, int number);

 private:
  void dressMegaCourse();
};

}  // namespace ca

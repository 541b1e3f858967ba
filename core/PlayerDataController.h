#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "core/PlayerData.h"
#include "core/PlayerDataSerializeable.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// The progress store: loads the one live progress record when it wakes (or
// builds it from the scene's default data and saves it), keeps its object
// alive across scene loads, and saves the record on request.
class PlayerDataController : public Behaviour {
  CA_COMPONENT(PlayerDataController)
 public:
  // The store that woke last; every part reaches the record through it.
  static inline Ref<PlayerDataController> Instance;

  std::shared_ptr<PlayerDataSerializeable> playerData;
  Ref<GameObject> defaultPlayerDataObject;  // carries the PlayerData defaults

  void Awake() override;
  // Reads the save file; without one, or with one that cannot be read (kept
  // aside), builds the defaults. Pads the star list after a read.
  void Load();
  void LoadSaveDeafultData();
  // Grows the star list to the default data's TotalLevels, without saving.
  void HandleIncreamentData();
  // Writes the whole record crash-safely; a failure is logged and keeps the old file.
  void Save();
  // The data folder followed directly by the file name.
  std::filesystem::path savePath() const;

 private:
  PlayerData* defaults() const;

  std::string fileName = "/GameState.Gd";
};

}  // namespace ca

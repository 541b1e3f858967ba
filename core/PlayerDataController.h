#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "core/PlayerData.h"
#include "core/PlayerDataSerializeable.h"
#include "core/RecordStore.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// The progress store: loads the one live progress record when it wakes (or
// builds it from the scene's default data and saves it), keeps its object
// alive across scene loads, and saves the record on request.
class PlayerDataController : public RecordStore<PlayerDataController, PlayerDataSerializeable> {
  CA_COMPONENT(PlayerDataController)
 public:
  Ref<GameObject> defaultPlayerDataObject;  // carries the PlayerData defaults

  PlayerDataController();
  // Reads the save file; without one, or with one that cannot be read (kept
  // aside), builds the defaults. Pads the star list after a read.
  void Load();
  void LoadSaveDeafultData();
  // Grows the star list to the default data's TotalLevels, without saving.
  void HandleIncreamentData();

 private:
  PlayerData* defaults() const;
};

}  // namespace ca

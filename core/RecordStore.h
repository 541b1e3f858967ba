#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "core/save/RecordFile.h"
#include "engine/base/Log.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneSingleton.h"
#include "engine/platform/DataFolder.h"

namespace ca {

// What the two record stores share (PlayerDataController, PromoDataController):
// one store for the whole run, its object kept across scene loads, its
// record in one file of the data folder. Every visit to the menu scene brings
// another store; that one gives way, since taking over would reload the file
// and lose the live record's unsaved changes, and stores would pile up.
// `Store` gives `Load()`, which fills `playerData`.
template <class Store, class Record>
class RecordStore : public Behaviour {
 public:
  // The store of the run; every part reaches the record through it.
  static inline SceneSingleton<Store> Instance;

  std::shared_ptr<Record> playerData;

  void Awake() override {
    Store& self = static_cast<Store&>(*this);
    if (!Instance.claimOrGiveWay(self, storeName_)) return;
    self.Load();
    GameObject::DontDestroyOnLoad(&gameObject());
  }

  // The data folder followed directly by the file name.
  std::filesystem::path savePath() const { return DataFolder::persistentDataPath() + fileName_; }

  // Writes the whole record crash-safely; a failure is logged and keeps the old file.
  void Save() {
    if (!playerData) {
      Log::Error(std::string(Store::TypeName) + ".Save: there is no " + recordName_ + " to save");
      return;
    }
    save::RecordFile::Save(savePath(), *playerData);
  }

 protected:
  RecordStore(std::string fileName, std::string storeName, std::string recordName)
      : fileName_(std::move(fileName)), storeName_(std::move(storeName)), recordName_(std::move(recordName)) {}
  const std::string& fileName() const { return fileName_; }

 private:
  std::string fileName_;    // "/GameState.Gd": joined to the data folder without a separator
  std::string storeName_;   // for the log: "progress store"
  std::string recordName_;  // for the log: "progress record"
};

}  // namespace ca

#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "ads/PromoData.h"
#include "core/PromoDataSrialized.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// The promotion store: the list of promoted games in its own file, loaded
// when the store wakes (or built from the scene's defaults and saved), kept
// alive across scene loads.
class PromoDataController : public Behaviour {
  CA_COMPONENT(PromoDataController)
 public:
  static inline Ref<PromoDataController> Instance;

  std::shared_ptr<PromoDataSrialized> playerData;
  Ref<GameObject> defaultPlayerDataObject;  // carries the PromoData defaults

  void Awake() override;
  // Reads the file as it is; without one, or with one that cannot be read
  // (kept aside), builds the defaults.
  void Load();
  // Writes the whole list crash-safely; a failure is logged and keeps the old file.
  void Save();
  std::filesystem::path savePath() const;

 private:
  void buildDefaults();

  std::string fileName = "/Promodata.Gd";
};

}  // namespace ca

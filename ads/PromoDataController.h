#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "ads/PromoData.h"
#include "core/PromoDataSrialized.h"
#include "core/RecordStore.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// The promotion store: the list of promoted games in its own file, loaded
// when the store wakes (or built from the scene's defaults and saved), kept
// alive across scene loads.
class PromoDataController : public RecordStore<PromoDataController, PromoDataSrialized> {
  CA_COMPONENT(PromoDataController)
 public:
  Ref<GameObject> defaultPlayerDataObject;  // carries the PromoData defaults

  PromoDataController();
  // Reads the file as it is; without one, or with one that cannot be read
  // (kept aside), builds the defaults.
  void Load();
 private:
  void buildDefaults();
};

}  // namespace ca

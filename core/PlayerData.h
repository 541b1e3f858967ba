#pragma once
#include <vector>

#include "core/DataContainerCar.h"
#include "core/PlayerEnvironmentDefaultData.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// The default progress, set in the scene: what a first start begins with.
class PlayerData : public Behaviour {
  CA_COMPONENT(PlayerData)
 public:
  int PlayerGold = 100;
  int PlayerCash = 100;
  int TotalLevels = 15;  // level numbers; the star list is kept this long
  std::vector<Ref<DataContainerCar>> CarsList;
  std::vector<Ref<PlayerEnvironmentDefaultData>> envioronmentList;
};

}  // namespace ca

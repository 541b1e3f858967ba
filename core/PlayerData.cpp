/*
 * Binds the starting money, level count and lists of default cars and environments to the field
 * names a scene fills them by.
 */
#include "core/PlayerData.h"

namespace ca {

CA_REGISTER_COMPONENT(PlayerData)

void PlayerData::DeclareSchema(SchemaBuilder<PlayerData>& s) {
  s.field("PlayerGold", &PlayerData::PlayerGold)
      .field("PlayerCash", &PlayerData::PlayerCash)
      .field("TotalLevels", &PlayerData::TotalLevels)
      .field("CarsList", &PlayerData::CarsList)
      .field("envioronmentList", &PlayerData::envioronmentList);
}

}  // namespace ca

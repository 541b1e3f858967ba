/*
 * Binds a default environment's number, price and lock state to the field names a scene sets them
 * by.
 */
#include "core/PlayerEnvironmentDefaultData.h"

namespace ca {

CA_REGISTER_COMPONENT(PlayerEnvironmentDefaultData)

void PlayerEnvironmentDefaultData::DeclareSchema(SchemaBuilder<PlayerEnvironmentDefaultData>& s) {
  s.field("ID", &PlayerEnvironmentDefaultData::ID)
      .field("UnlockPrice", &PlayerEnvironmentDefaultData::UnlockPrice)
      .field("isLocked", &PlayerEnvironmentDefaultData::isLocked);
}

}  // namespace ca

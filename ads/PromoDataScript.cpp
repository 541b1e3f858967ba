/*
 * Registers the component and exposes a promoted game's three settings to the scene schema by
 * name.
 */
#include "ads/PromoDataScript.h"

namespace ca {

CA_REGISTER_COMPONENT(PromoDataScript)

void PromoDataScript::DeclareSchema(SchemaBuilder<PromoDataScript>& s) {
  s.field("Id", &PromoDataScript::Id)
      .field("gameLink", &PromoDataScript::gameLink)
      .field("isPromoClicked", &PromoDataScript::isPromoClicked);
}

}  // namespace ca

/*
 * Registers the component and exposes its one list, PromoListList, to the scene schema.
 */
#include "ads/PromoData.h"

namespace ca {

CA_REGISTER_COMPONENT(PromoData)

void PromoData::DeclareSchema(SchemaBuilder<PromoData>& s) { s.field("PromoListList", &PromoData::PromoListList); }

}  // namespace ca

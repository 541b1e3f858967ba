/*
 * Exposes ShowWhiteAd as a schema operation and forwards it to the shared ADManager.
 */
#include "ads/ShowAdSrc.h"

#include "ads/ADManager.h"

namespace ca {

CA_REGISTER_COMPONENT(ShowAdSrc)

void ShowAdSrc::DeclareSchema(SchemaBuilder<ShowAdSrc>& s) { s.op("ShowWhiteAd", &ShowAdSrc::ShowWhiteAd); }

void ShowAdSrc::ShowWhiteAd() { ADManager::Instance().ShowWhiteAd(); }

}  // namespace ca

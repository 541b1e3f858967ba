/*
 * Forwards the component's OnEnable to the shared ADManager as a black-ad request.
 */
#include "ads/ShowBlackAd.h"

#include "ads/ADManager.h"

namespace ca {

CA_REGISTER_COMPONENT(ShowBlackAd)

void ShowBlackAd::DeclareSchema(SchemaBuilder<ShowBlackAd>&) {}

void ShowBlackAd::OnEnable() { ADManager::Instance().ShowBlackAd(); }

}  // namespace ca

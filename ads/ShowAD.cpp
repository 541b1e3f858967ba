/*
 * Forwards the component's OnEnable to the shared ADManager as a white-ad request.
 */
#include "ads/ShowAD.h"

#include "ads/ADManager.h"

namespace ca {

CA_REGISTER_COMPONENT(ShowAD)

void ShowAD::DeclareSchema(SchemaBuilder<ShowAD>&) {}

void ShowAD::OnEnable() { ADManager::Instance().ShowWhiteAd(); }

}  // namespace ca

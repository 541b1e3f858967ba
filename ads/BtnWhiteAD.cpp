/*
 * Turns a tap into ADManager's white ad request; AdButton adds the listener that gets here.
 */
#include "ads/BtnWhiteAD.h"

#include "ads/ADManager.h"

namespace ca {

CA_REGISTER_COMPONENT(BtnWhiteAD)

void BtnWhiteAD::DeclareSchema(SchemaBuilder<BtnWhiteAD>& s) { s.inherit<AdButton>(); }

void BtnWhiteAD::OnClick() { ADManager::Instance().ShowWhiteAd(); }

}  // namespace ca

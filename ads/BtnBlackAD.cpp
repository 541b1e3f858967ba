/*
 * Turns a tap into ADManager's black ad request; AdButton adds the listener that gets here.
 */
#include "ads/BtnBlackAD.h"

#include "ads/ADManager.h"

namespace ca {

CA_REGISTER_COMPONENT(BtnBlackAD)

void BtnBlackAD::DeclareSchema(SchemaBuilder<BtnBlackAD>& s) { s.inherit<AdButton>(); }

void BtnBlackAD::OnClick() { ADManager::Instance().ShowBlackAd(); }

}  // namespace ca

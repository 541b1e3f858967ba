/*
 * Asks ADManager for the black ad when OnClick runs; unlike the AdButton classes, it adds no
 * listener itself.
 */
#include "ads/ClickBlackAdButton.h"

#include "ads/ADManager.h"

namespace ca {

CA_REGISTER_COMPONENT(ClickBlackAdButton)

void ClickBlackAdButton::DeclareSchema(SchemaBuilder<ClickBlackAdButton>& s) { s.op("OnClick", &ClickBlackAdButton::OnClick); }

void ClickBlackAdButton::OnClick() { ADManager::Instance().ShowBlackAd(); }

}  // namespace ca

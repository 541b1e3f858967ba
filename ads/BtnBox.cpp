/*
 * Turns a tap into ADManager's ad box request, using the listener AdButton adds.
 */
#include "ads/BtnBox.h"

#include "ads/ADManager.h"

namespace ca {

CA_REGISTER_COMPONENT(BtnBox)

void BtnBox::DeclareSchema(SchemaBuilder<BtnBox>& s) { s.inherit<AdButton>(); }

void BtnBox::OnClick() { ADManager::Instance().ShowBox(); }

}  // namespace ca

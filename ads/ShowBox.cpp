/*
 * Forwards the component's OnEnable to the shared ADManager as an ad-box request.
 */
#include "ads/ShowBox.h"

#include "ads/ADManager.h"

namespace ca {

CA_REGISTER_COMPONENT(ShowBox)

void ShowBox::DeclareSchema(SchemaBuilder<ShowBox>&) {}

void ShowBox::OnEnable() { ADManager::Instance().ShowBox(); }

}  // namespace ca

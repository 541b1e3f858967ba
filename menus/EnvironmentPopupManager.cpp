/*
 * Shows the price of the environment recorded as CurrentEnvironment. That number has to be set
 * before the popup is enabled, as EnviornmentSelectionMenu does before it opens its purchase
 * popup.
 */
#include "menus/EnvironmentPopupManager.h"

#include <string>

#include "menus/MenuRecord.h"

namespace ca {

CA_REGISTER_COMPONENT(EnvironmentPopupManager)

void EnvironmentPopupManager::DeclareSchema(SchemaBuilder<EnvironmentPopupManager>& s) {
  s.field("requiredCoins", &EnvironmentPopupManager::requiredCoins);
}

void EnvironmentPopupManager::OnEnable() {
  PlayerDataSerializeable* p = MenuRecord::Get("EnvironmentPopupManager");
  PlayerEnvironment* e = p ? MenuRecord::Environment(*p, p->CurrentEnvironment, "EnvironmentPopupManager") : nullptr;
  if (e && requiredCoins) requiredCoins->text = std::to_string(e->UnlockPrice);
}

}  // namespace ca

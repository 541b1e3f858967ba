/*
 * Shows and pays the same Reward field, so the label and the payment agree as long as the field is
 * not changed in between. The payment is saved at once; without a record nothing is paid.
 */
#include "menus/CongratsPopup.h"

#include <string>

#include "core/PlayerDataController.h"
#include "core/RecordBounds.h"
#include "menus/MenuRecord.h"

namespace ca {

CA_REGISTER_COMPONENT(CongratsPopup)

void CongratsPopup::DeclareSchema(SchemaBuilder<CongratsPopup>& s) {
  s.field("Reward", &CongratsPopup::Reward).field("requiredCoins", &CongratsPopup::requiredCoins).op("giveReward", &CongratsPopup::giveReward);
}

void CongratsPopup::OnEnable() {
  if (requiredCoins) requiredCoins->text = std::to_string(Reward);
}

void CongratsPopup::giveReward() {
  PlayerDataSerializeable* p = MenuRecord::Get("CongratsPopup");
  if (!p) return;
  p->PlayerGold = RecordBounds::Add(p->PlayerGold, Reward);
  PlayerDataController::Instance->Save();
}

}  // namespace ca

/*
 * Fills the popup's two texts as it opens, from the player record and one unlock price. isCarBuy
 * is read at that moment, so it must be set before the popup is enabled.
 */
#include "menus/OutOfCashMenu.h"

#include <algorithm>
#include <string>

#include "core/RecordBounds.h"
#include "menus/MenuRecord.h"

namespace ca {

CA_REGISTER_COMPONENT(OutOfCashMenu)

void OutOfCashMenu::DeclareSchema(SchemaBuilder<OutOfCashMenu>& s) {
  s.field("requiredCoins", &OutOfCashMenu::requiredCoins).field("totalCoins", &OutOfCashMenu::totalCoins);
}

void OutOfCashMenu::OnEnable() {
  PlayerDataSerializeable* p = MenuRecord::Get("OutOfCashMenu");
  if (!p) return;
  // Stays 0 when the chosen item is not found.
  int price = 0;
  if (isCarBuy) {
    if (PlayerCar* car = MenuRecord::SelectedCar(*p, "OutOfCashMenu")) price = car->UnlockPrice;
  } else if (PlayerEnvironment* e = MenuRecord::Environment(*p, p->CurrentEnvironment, "OutOfCashMenu")) {
    price = e->UnlockPrice;
  }
  const int gold = RecordBounds::Gold(*p);
  // A price of 500 with 120 gold shows 380, and with 700 gold shows 0. The wider type keeps the
  // subtraction from overflowing int.
  if (requiredCoins) requiredCoins->text = std::to_string(std::max(0LL, static_cast<long long>(price) - gold));
  if (totalCoins) totalCoins->text = std::to_string(gold);
}

}  // namespace ca

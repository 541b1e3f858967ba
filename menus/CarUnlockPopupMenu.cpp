/*
 * Writes the selected car's price into the label on each enable, with isUpgrade picking which of
 * the two prices is read. Without a record, a car or a label the text stays as it was.
 */
#include "menus/CarUnlockPopupMenu.h"

#include <string>

#include "menus/MenuRecord.h"

namespace ca {

CA_REGISTER_COMPONENT(CarUnlockPopupMenu)

void CarUnlockPopupMenu::DeclareSchema(SchemaBuilder<CarUnlockPopupMenu>& s) {
  s.field("requiredCoins", &CarUnlockPopupMenu::requiredCoins).field("isUpgrade", &CarUnlockPopupMenu::isUpgrade);
}

void CarUnlockPopupMenu::OnEnable() {
  PlayerDataSerializeable* p = MenuRecord::Get("CarUnlockPopupMenu");
  PlayerCar* car = p ? MenuRecord::SelectedCar(*p, "CarUnlockPopupMenu") : nullptr;
  if (car && requiredCoins) requiredCoins->text = std::to_string(isUpgrade ? car->UpgradePrice : car->UnlockPrice);
}

}  // namespace ca

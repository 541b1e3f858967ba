/*
 * Keeps one instance through KeepFirst, hides its panel at Start and shows it again when
 * ShowBoxHanler is called.
 */
#include "ads/TreasureBox.h"

#include "ads/KeepFirst.h"

namespace ca {

CA_REGISTER_COMPONENT(TreasureBox)

void TreasureBox::DeclareSchema(SchemaBuilder<TreasureBox>& s) {
  s.field("TreasureBoxPanel", &TreasureBox::TreasureBoxPanel).op("ShowBoxHanler", &TreasureBox::ShowBoxHanler);
}

void TreasureBox::Awake() { KeepFirst(*this, Instance); }

void TreasureBox::Start() {
  // An instance that is not the kept one leaves its panel untouched.
  if (Instance.get() == this && TreasureBoxPanel) TreasureBoxPanel->SetActive(false);
}

void TreasureBox::ShowBoxHanler(std::string) {
  if (TreasureBoxPanel) TreasureBoxPanel->SetActive(true);
}

}  // namespace ca

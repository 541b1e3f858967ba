#include "ads/TreasureBox.h"

namespace ca {

CA_REGISTER_COMPONENT(TreasureBox)

void TreasureBox::DeclareSchema(SchemaBuilder<TreasureBox>& s) {
  s.field("TreasureBoxPanel", &TreasureBox::TreasureBoxPanel).op("ShowBoxHanler", &TreasureBox::ShowBoxHanler);
}

void TreasureBox::Awake() {
  if (Instance && Instance.get() != this) {
    GameObject::Destroy(&gameObject());
    return;
  }
  Instance = this;
  GameObject::DontDestroyOnLoad(&gameObject());
}

void TreasureBox::Start() {
  if (Instance.get() == this && TreasureBoxPanel) TreasureBoxPanel->SetActive(false);
}

void TreasureBox::ShowBoxHanler(std::string) {
  if (TreasureBoxPanel) TreasureBoxPanel->SetActive(true);
}

}  // namespace ca

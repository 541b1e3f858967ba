/*
 * Copies the followed load's progress into the bar on each update, and fills the bar once that
 * load is done.
 */
#include "menus/Loading.h"

namespace ca {

CA_REGISTER_COMPONENT(Loading)

void Loading::DeclareSchema(SchemaBuilder<Loading>& s) {
  s.field("fillBar", &Loading::fillBar).op("OnValueUpdate", &Loading::OnValueUpdate);
}

void Loading::Update() {
  if (following_) OnValueUpdate(following_->isDone() ? 1.0f : following_->progress());
}

void Loading::OnValueUpdate(float value) {
  if (!isActiveAndEnabled()) return;
  if (fillBar) fillBar->fillAmount = value;
}

}  // namespace ca

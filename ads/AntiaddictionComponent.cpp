/*
 * Switches two overlay objects of the publisher services on and off. GameScene::Start finds the
 * component through the instance claimed in Awake and hides both. A reference that is not set
 * makes its call do nothing.
 */
#include "ads/AntiaddictionComponent.h"

namespace ca {

CA_REGISTER_COMPONENT(AntiaddictionComponent)

void AntiaddictionComponent::DeclareSchema(SchemaBuilder<AntiaddictionComponent>& s) {
  s.field("loadingPanel", &AntiaddictionComponent::loadingPanel)
      .field("logCanvas", &AntiaddictionComponent::logCanvas)
      .op("ShowLoadingPanel", &AntiaddictionComponent::ShowLoadingPanel)
      .op("CanvasLogEnable", &AntiaddictionComponent::CanvasLogEnable);
}

void AntiaddictionComponent::ShowLoadingPanel(bool show) {
  if (loadingPanel) loadingPanel->SetActive(show);
}

void AntiaddictionComponent::CanvasLogEnable(bool enable) {
  if (logCanvas) logCanvas->SetActive(enable);
}

}  // namespace ca

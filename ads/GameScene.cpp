#include "ads/GameScene.h"

#include "ads/AntiaddictionComponent.h"

namespace ca {

CA_REGISTER_COMPONENT(GameScene)

void GameScene::DeclareSchema(SchemaBuilder<GameScene>&) {}

void GameScene::Start() {
  AntiaddictionComponent* services = AntiaddictionComponent::instance.get();
  if (!services) return;  // no publisher services in this build
  services->ShowLoadingPanel(false);
  services->CanvasLogEnable(false);
}

}  // namespace ca

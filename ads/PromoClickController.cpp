/*
 * Shows a promoted game and opens its link on request. refreshPromoData keeps the current pick in
 * promo, and PromoteGame acts on that pick, so it does nothing until a refresh has found one.
 */
#include "ads/PromoClickController.h"

#include "ads/PromoPick.h"
#include "engine/platform/Application.h"

namespace ca {

CA_REGISTER_COMPONENT(PromoClickController)

void PromoClickController::DeclareSchema(SchemaBuilder<PromoClickController>& s) {
  s.field("promoSpriteList", &PromoClickController::promoSpriteList)
      .field("promoImage", &PromoClickController::promoImage)
      .op("refreshPromoData", &PromoClickController::refreshPromoData)
      .op("PromoteGame", &PromoClickController::PromoteGame);
}

void PromoClickController::refreshPromoData() { promo = ShowPromotedGame(promoImage, promoSpriteList, "PromoClickController"); }

void PromoClickController::PromoteGame() {
  if (!promo) return;
  MarkPromotedGameClicked(promo->Id);
  Application::OpenURL(promo->gameLink);
  // Comes last because it replaces promo, which the two calls above read.
  refreshPromoData();
}

}  // namespace ca

#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/PromoDataSerializeableScript.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace ca {

// The promotion icon: shows a promoted game the player has not tapped yet;
// a tap marks it tapped, saves the promotion file, opens its store link and
// shows another. Once every game was tapped the icon's image stays hidden.
class PromoClickController : public Behaviour {
  CA_COMPONENT(PromoClickController)
 public:
  std::vector<std::string> promoSpriteList;  // sprite names; the game with Id n shows element n - 1
  Ref<Image> promoImage;

  void OnEnable() override { refreshPromoData(); }
  void refreshPromoData();
  void PromoteGame();

  const std::optional<PromoDataSerializeableScript>& shown() const { return promo; }

 private:
  std::optional<PromoDataSerializeableScript> promo;
};

}  // namespace ca

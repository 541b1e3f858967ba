/*
 * Works on the list held by the PromoDataController instance: one function draws a game and
 * updates the image, the other marks a game clicked and saves. The draws read the same
 * isPromoClicked flags that marking sets, so a marked game is passed over from the next pick on.
 */
#include "ads/PromoPick.h"

#include <string>

#include "ads/PromoDataController.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/object/GameObject.h"
#include "engine/render/Sprite.h"

namespace ca {

std::optional<PromoDataSerializeableScript> ShowPromotedGame(const Ref<Image>& image, const std::vector<std::string>& pictures,
                                                             const char* who) {
  auto show = [&](bool on) {
    if (image) image->gameObject().SetActive(on);
  };
  PromoDataController* store = PromoDataController::Instance.get();
  if (!store || !store->playerData || store->playerData->PromoListList.empty()) {
    show(false);
    return std::nullopt;
  }
  const std::vector<PromoDataSerializeableScript>& list = store->playerData->PromoListList;
  const size_t n = list.size();
  std::optional<PromoDataSerializeableScript> pick;
  // The bound ends the loop even when every entry is clicked; five entries give at most 20 draws,
  // and the same entry may be drawn repeatedly.
  for (size_t attempt = 0; attempt < 4 * n; ++attempt) {
    pick = list[static_cast<size_t>(Random::Range(0, static_cast<int>(n)))];
    if (pick->isPromoClicked) continue;
    // Id 1 maps to index 0, while Id 0 gives -1 and fails the range check below. The wider type
    // keeps the subtraction from overflowing for the smallest int.
    const long long index = static_cast<long long>(pick->Id) - 1;
    Asset<Sprite> picture;
    if (index >= 0 && index < static_cast<long long>(pictures.size()))
      picture = AssetLoader<Sprite>::Load(pictures[static_cast<size_t>(index)]);
    if (!picture) {
      Log::Error(std::string(who) + ": there is no picture for promoted game " + std::to_string(pick->Id) +
                 "; the promotion is hidden");
      show(false);
      return pick;
    }
    show(true);
    if (image) image->sprite = picture;
    return pick;
  }
  show(false);
  // Here the pick is a game already clicked, so a returned value alone does not mean that
  // something is shown.
  return pick;
}

void MarkPromotedGameClicked(int id) {
  PromoDataController* store = PromoDataController::Instance.get();
  if (!store || !store->playerData) return;
  for (PromoDataSerializeableScript& entry : store->playerData->PromoListList)
    if (entry.Id == id) entry.isPromoClicked = true;
  store->Save();
}

}  // namespace ca

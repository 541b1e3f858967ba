#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/PromoDataSerializeableScript.h"
#include "engine/object/Ref.h"
#include "engine/ui/Image.h"

namespace ca {

// Picking the promoted game to show, shared by the promotion icon and the
// menu navigator: up to 4 × n random picks of the promotion store's list for
// one not yet clicked; its picture (the sprite named by element Id − 1 of
// `pictures`) goes on `image`, whose object shows. With none found, or no
// picture for the one found (logged), the image's object hides. The
// pictures are named rather than held so that a missing or damaged file is
// the promotion's loss, not the menu scene's. Returns the last pick.
std::optional<PromoDataSerializeableScript> ShowPromotedGame(const Ref<Image>& image, const std::vector<std::string>& pictures,
                                                             const char* who);
// Marks every entry with that game's Id clicked and saves the promotion file.
void MarkPromotedGameClicked(int id);

}  // namespace ca

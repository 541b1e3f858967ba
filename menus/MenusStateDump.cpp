// The "menus" section of --dump-state: the menu showing, the open popup, the
// history stack and the currency texts as the player sees them; null outside
// the menu scene.
#include <nlohmann/json.hpp>

#include "engine/platform/StateDump.h"
#include "menus/MainMenuManager.h"

namespace ca {
namespace {

nlohmann::json TextOf(const Ref<Text>& t) { return t ? nlohmann::json(t->text) : nlohmann::json(nullptr); }

nlohmann::json MenusSection() {
  MainMenuManager* m = MainMenuManager::Instance.get();
  if (!m) return nullptr;
  nlohmann::json history = nlohmann::json::array();
  for (MenuNames n : m->menusStack) history.push_back(EnumNames<MenuNames>::names[static_cast<size_t>(n)]);
  return {
      {"menu", EnumNames<MenuNames>::names[static_cast<size_t>(m->currentMenuName)]},
      {"popup", m->isSubMenuVisible ? nlohmann::json(EnumNames<SubMenuNames>::names[static_cast<size_t>(m->currentSubMenu)])
                                    : nlohmann::json(nullptr)},
      {"history", history},
      {"gold", TextOf(m->PlayerGoldText)},
      {"cash", TextOf(m->PlayerCashText)},
      {"rank", TextOf(m->PlayerRankText)},
  };
}

[[maybe_unused]] const bool registered = (StateDump::Add("menus", &MenusSection), true);

}  // namespace
}  // namespace ca

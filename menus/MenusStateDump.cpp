// The "menus" section of --dump-state: the menu showing, the open popup, the
// history stack, the currency texts as the player sees them, and the
// garage's car with the fills of its four stat bars; null outside the menu
// scene.
#include <nlohmann/json.hpp>

#include "engine/platform/StateDump.h"
#include "engine/object/GameObject.h"
#include "menus/MainMenuManager.h"
#include "menus/VehicleMenuManager.h"
#include "menus/VehicleMenuManagerOffRoad.h"

namespace ca {
namespace {

nlohmann::json TextOf(const Ref<Text>& t) { return t ? nlohmann::json(t->text) : nlohmann::json(nullptr); }

// Each bar's fill, in the order of its array: the current value at element 1, the next upgrade's at the others.
nlohmann::json FillsOf(const std::vector<Ref<Image>>& bars) {
  nlohmann::json fills = nlohmann::json::array();
  for (const Ref<Image>& b : bars) fills.push_back(b ? nlohmann::json(b->fillAmount) : nlohmann::json(nullptr));
  return fills;
}

// The car number the garage shows; null before a garage exists.
nlohmann::json GarageCar() {
  if (auto* g = GameObject::FindObjectOfType<VehicleMenuManager>(true)) return g->currentCar;
  if (auto* g = GameObject::FindObjectOfType<VehicleMenuManagerOffRoad>(true)) return g->currentCar;
  return nullptr;
}

nlohmann::json GarageBars() {
  auto* g = GameObject::FindObjectOfType<VehicleMenuManager>(true);
  if (!g) return nullptr;
  return {{"speed", FillsOf(g->SpeedBars)},
          {"acceleration", FillsOf(g->AccBars)},
          {"control", FillsOf(g->CtrlBars)},
          {"n2o", FillsOf(g->N2oBars)}};
}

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
      {"garageCar", GarageCar()},
      {"garageBars", GarageBars()},
  };
}

[[maybe_unused]] const bool registered = (StateDump::Add("menus", &MenusSection), true);

}  // namespace
}  // namespace ca

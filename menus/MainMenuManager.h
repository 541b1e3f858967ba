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
#include "engine/ui/Text.h"
#include "menus/MenuNames.h"

namespace ca {

// The menu scene's navigator: one of four menus at a time with a history
// stack for the back key, at most one popup over it, the currency texts,
// the saved sound and control choice applied on every entry, and the
// promoted game on the main menu.
class MainMenuManager : public Behaviour {
  CA_COMPONENT(MainMenuManager)
 public:
  static inline Ref<MainMenuManager> Instance;
  static inline bool isRankUp = false;  // the level-up popup opens at the next entry

  Ref<Text> PlayerGoldText, PlayerCashText, PlayerRankText;
  std::vector<Ref<GameObject>> menusList;     // by MenuNames value
  std::vector<Ref<GameObject>> subMenusList;  // by SubMenuNames value
  Ref<GameObject> backButton;                 // hidden on the main menu
  Ref<GameObject> promoIcon;
  Ref<Image> promoImage;
  std::vector<std::string> promoSpriteList;  // sprite names; the game with Id n shows element n - 1

  MenuNames currentMenuName = MenuNames::MAIN_MENU;
  SubMenuNames currentSubMenu = SubMenuNames::SETTING_MENU;
  bool isSubMenuVisible = false;
  std::vector<MenuNames> menusStack;  // oldest first; the last entry is the current menu
  std::optional<PromoDataSerializeableScript> promo;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  void showMenu(MenuNames menu);
  void showSubMenu(SubMenuNames popup);
  void CloseSubMenu();
  void handleBackMenu();
  void RefreshData();
  void StartMenuDrive() { showMenu(MenuNames::VEHICLE_MENU); }
  void BackToStartMenu() { showMenu(MenuNames::MAIN_MENU); }
  void openGameModesMenu();
  void openSettings() { showSubMenu(SubMenuNames::SETTING_MENU); }
  void openCarUnlockPopup();
  void openCarUpGradePopup();
  void AdGold() { showSubMenu(SubMenuNames::FREE_GOLD_POPUP); }
  void ToggleSound(bool isOn);
  void ChangeController(int index);
  void refreshPromoData();
  void PromoteGame();

  // The operations by number, as the controls of a scene call them.
  void showMenuNumber(int menu);
  void showSubMenuNumber(int popup);

 private:
  GameObject* menuPanel(MenuNames menu) const;
  GameObject* popupPanel(SubMenuNames popup) const;
  void showBackButtonFor(MenuNames menu);
};

}  // namespace ca

/*
 * Moves the player between menu panels and popups and shows the record's gold, cash and rank.
 * menusStack and currentMenuName change together: showMenu pushes a menu, handleBackMenu pops one,
 * and both switch the old panel off before the new one on. Popups stay outside that history, in
 * isSubMenuVisible and currentSubMenu, so the back key closes a popup first. Scene controls that
 * name a menu or popup by number go through range checks before the cast to the enum.
 */
#include "menus/MainMenuManager.h"

#include <string>

#include "ads/ADManager.h"
#include "ads/PromoPick.h"
#include "core/PlayerDataController.h"
#include "core/RecordBounds.h"
#include "drive/VehicleSettings.h"
#include "engine/audio/AudioListener.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "menus/MenuRecord.h"
#include "menus/OutOfCashMenu.h"

namespace ca {

CA_REGISTER_COMPONENT(MainMenuManager)

void MainMenuManager::DeclareSchema(SchemaBuilder<MainMenuManager>& s) {
  s.field("PlayerGoldText", &MainMenuManager::PlayerGoldText)
      .field("PlayerCashText", &MainMenuManager::PlayerCashText)
      .field("PlayerRankText", &MainMenuManager::PlayerRankText)
      .field("menusList", &MainMenuManager::menusList)
      .field("subMenusList", &MainMenuManager::subMenusList)
      .field("backButton", &MainMenuManager::backButton)
      .field("promoIcon", &MainMenuManager::promoIcon)
      .field("promoImage", &MainMenuManager::promoImage)
      .field("promoSpriteList", &MainMenuManager::promoSpriteList)
      .op("showMenu", &MainMenuManager::showMenuNumber)
      .op("showSubMenu", &MainMenuManager::showSubMenuNumber)
      .op("CloseSubMenu", &MainMenuManager::CloseSubMenu)
      .op("handleBackMenu", &MainMenuManager::handleBackMenu)
      .op("RefreshData", &MainMenuManager::RefreshData)
      .op("StartMenuDrive", &MainMenuManager::StartMenuDrive)
      .op("BackToStartMenu", &MainMenuManager::BackToStartMenu)
      .op("openGameModesMenu", &MainMenuManager::openGameModesMenu)
      .op("openSettings", &MainMenuManager::openSettings)
      .op("openCarUnlockPopup", &MainMenuManager::openCarUnlockPopup)
      .op("openCarUpGradePopup", &MainMenuManager::openCarUpGradePopup)
      .op("AdGold", &MainMenuManager::AdGold)
      .op("ToggleSound", &MainMenuManager::ToggleSound)
      .op("ChangeController", &MainMenuManager::ChangeController)
      .op("refreshPromoData", &MainMenuManager::refreshPromoData)
      .op("PromoteGame", &MainMenuManager::PromoteGame);
}

void MainMenuManager::Awake() { Instance = this; }

void MainMenuManager::OnEnable() {
  RefreshData();
  // Emptied before showMenu pushes the main menu, so an entry starts with a history of one and the
  // back key has nowhere to go yet.
  menusStack.clear();
  showMenu(MenuNames::MAIN_MENU);
  if (PlayerDataSerializeable* p = MenuRecord::Get("MainMenuManager")) {
    AudioListener::volume = p->isSoundOn ? 1.0f : 0.0f;
    ChangeController(p->SelectedControl);
  }
  if (isRankUp) {
    // The flag is static and so is not tied to this object's life. Clearing it here makes one
    // rank-up open the popup at one entry only.
    isRankUp = false;
    showSubMenu(SubMenuNames::LEVEL_UP);
  }
  ADManager::Instance().ShowWhiteAd();
}

void MainMenuManager::Update() {
  if (Input::GetKeyDown(KeyCode::Escape)) handleBackMenu();
}

// Gives null, with an error logged, when the list is too short or the entry is empty; callers then
// skip that panel and carry on. The message indexes the names by the same value, so `menu` must be
// a real MenuNames value.
GameObject* MainMenuManager::menuPanel(MenuNames menu) const {
  size_t i = static_cast<size_t>(menu);
  if (i < menusList.size() && menusList[i]) return menusList[i].get();
  Log::Error("MainMenuManager: menusList has no panel for " + std::string(EnumNames<MenuNames>::names[i]));
  return nullptr;
}

GameObject* MainMenuManager::popupPanel(SubMenuNames popup) const {
  size_t i = static_cast<size_t>(popup);
  if (i < subMenusList.size() && subMenusList[i]) return subMenusList[i].get();
  Log::Error("MainMenuManager: subMenusList has no panel for " + std::string(EnumNames<SubMenuNames>::names[i]));
  return nullptr;
}

void MainMenuManager::showBackButtonFor(MenuNames menu) {
  if (backButton) backButton->SetActive(menu != MenuNames::MAIN_MENU);
}

void MainMenuManager::showMenu(MenuNames menu) {
  // The old panel's behaviours see their disable before the new one's see their enable.
  if (GameObject* old = menuPanel(currentMenuName)) old->SetActive(false);
  // When `menu` is already the current one, as on the first entry, the same panel is switched off
  // and then on again.
  if (GameObject* next = menuPanel(menu)) next->SetActive(true);
  Log::Info("showMenu");
  menusStack.push_back(menu);
  currentMenuName = menu;
  showBackButtonFor(menu);
}

void MainMenuManager::showSubMenu(SubMenuNames popup) {
  // Hiding all panels first keeps to one popup at a time: a new popup replaces the open one
  // without going through CloseSubMenu, and so without its black ad.
  for (const Ref<GameObject>& panel : subMenusList)
    if (panel) panel->SetActive(false);
  // Both fields are set before the panel is activated, so code that runs on its enable already
  // sees the new popup as current.
  isSubMenuVisible = true;
  currentSubMenu = popup;
  if (GameObject* panel = popupPanel(popup)) panel->SetActive(true);
}

void MainMenuManager::CloseSubMenu() {
  isSubMenuVisible = false;
  if (GameObject* panel = popupPanel(currentSubMenu)) panel->SetActive(false);
  ADManager::Instance().ShowBlackAd();
}

void MainMenuManager::handleBackMenu() {
  if (isSubMenuVisible) {
    CloseSubMenu();
    return;
  }
  // The last entry is never popped, so the second back() below has an entry to read. With
  // MAIN_MENU, VEHICLE_MENU on the stack, VEHICLE_MENU goes and MAIN_MENU is shown; with MAIN_MENU
  // alone nothing happens.
  if (menusStack.size() < 2) return;
  MenuNames top = menusStack.back();
  menusStack.pop_back();
  MenuNames below = menusStack.back();
  currentMenuName = below;
  if (GameObject* panel = menuPanel(top)) panel->SetActive(false);
  if (GameObject* panel = menuPanel(below)) panel->SetActive(true);
  ADManager::Instance().ShowWhiteAd();
  showBackButtonFor(below);
}

// The texts are copies, so code that changes gold, cash or rank must call this for the change to
// show. The promo icon is only ever hidden here, not shown again.
void MainMenuManager::RefreshData() {
  PlayerDataSerializeable* p = MenuRecord::Get("MainMenuManager");
  if (!p) return;
  if (PlayerGoldText) PlayerGoldText->text = std::to_string(RecordBounds::Gold(*p));
  if (PlayerCashText) PlayerCashText->text = std::to_string(RecordBounds::Cash(*p));
  if (PlayerRankText) PlayerRankText->text = std::to_string(p->Rank);
  if (p->isPromoClicked && promoIcon) promoIcon->SetActive(false);
}

void MainMenuManager::openGameModesMenu() {
  PlayerDataSerializeable* p = MenuRecord::Get("MainMenuManager");
  PlayerCar* car = p ? MenuRecord::SelectedCar(*p, "MainMenuManager") : nullptr;
  // Without a car to check, mode selection still opens: the race places a
  // car of its own choosing rather than leaving the player stuck here.
  if (car && car->isLocked) {
    openCarUnlockPopup();
    return;
  }
  showMenu(MenuNames::MODE_SELCT_MENU);
}

void MainMenuManager::openCarUnlockPopup() {
  PlayerDataSerializeable* p = MenuRecord::Get("MainMenuManager");
  PlayerCar* car = p ? MenuRecord::SelectedCar(*p, "MainMenuManager") : nullptr;
  if (!car) return;
  // Gold equal to the price is enough: at a price of 500, 500 gold opens the unlock popup and 499
  // the out-of-cash one.
  if (RecordBounds::Gold(*p) >= car->UnlockPrice) {
    showSubMenu(SubMenuNames::CAR_UNLOCK_POPUP);
  } else {
    // Set before showSubMenu, so the flag is in place when the panel is activated.
    OutOfCashMenu::isCarBuy = true;
    showSubMenu(SubMenuNames::OUT_OF_CASH);
  }
}

void MainMenuManager::openCarUpGradePopup() {
  PlayerDataSerializeable* p = MenuRecord::Get("MainMenuManager");
  PlayerCar* car = p ? MenuRecord::SelectedCar(*p, "MainMenuManager") : nullptr;
  if (!car) return;
  // Upgrades are paid from cash, not gold, and here too an amount equal to the price is enough.
  showSubMenu(RecordBounds::Cash(*p) < car->UpgradePrice ? SubMenuNames::OUT_OF_CASH : SubMenuNames::CAR_UPGRADE_POPUP);
}

// Changes the live volume only; the record's isSoundOn is not written here, and OnEnable sets the
// volume from it again.
void MainMenuManager::ToggleSound(bool isOn) { AudioListener::volume = isOn ? 1.0f : 0.0f; }

void MainMenuManager::ChangeController(int index) {
  // OnEnable passes the record's number straight in, so a value outside 0 to 2 is dropped here and
  // the control choice stays as it was.
  if (index >= 0 && index <= 2) VehicleSettings::SetControlChoice(index);
}

void MainMenuManager::refreshPromoData() { promo = ShowPromotedGame(promoImage, promoSpriteList, "MainMenuManager"); }

void MainMenuManager::PromoteGame() {
  if (!promo) return;
  // The Id must be read before refreshPromoData, which replaces `promo` with a new pick.
  MarkPromotedGameClicked(promo->Id);
  refreshPromoData();
}

void MainMenuManager::showMenuNumber(int menu) {
  // The bound is the last enumerator, so 0 to 3 pass. A menu added after it needs this line
  // changed, or its number is refused.
  if (menu < 0 || menu > static_cast<int>(MenuNames::ENVIORNMENT_SELECTION)) {
    Log::Error("MainMenuManager.showMenu: there is no menu " + std::to_string(menu));
    return;
  }
  showMenu(static_cast<MenuNames>(menu));
}

void MainMenuManager::showSubMenuNumber(int popup) {
  // Accepts 0 to 10; as with the menus, the check must come before the cast because popupPanel
  // indexes the names by this value.
  if (popup < 0 || popup > static_cast<int>(SubMenuNames::NO_VIDEO_POPUP)) {
    Log::Error("MainMenuManager.showSubMenu: there is no popup " + std::to_string(popup));
    return;
  }
  showSubMenu(static_cast<SubMenuNames>(popup));
}

}  // namespace ca

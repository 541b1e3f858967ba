// The menu scene as a player sees it on a 16:9 screen and on a wide phone:
// every menu and popup keeps its controls and texts on the screen, no two
// reachable controls overlap, no two texts overlap, and the keyboard focus
// walks to every control a tap could reach.
#include <set>

#include "ads/HouseAds.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiLayout.h"
#include "menus/MenuFocus.h"
#include "menus/MenuWorld.h"

using namespace ca;

namespace {

struct Placed {
  GameObject* object;
  Rect pixels;
};

bool Overlap(const Rect& a, const Rect& b) {
  const float slack = 1;  // touching edges are fine
  return a.x + slack < b.x + b.width && b.x + slack < a.x + a.width && a.y + slack < b.y + b.height && b.y + slack < a.y + a.height;
}

bool Related(GameObject* a, GameObject* b) {
  for (Transform* t = &a->transform(); t; t = t->parent())
    if (&t->gameObject() == b) return true;
  for (Transform* t = &b->transform(); t; t = t->parent())
    if (&t->gameObject() == a) return true;
  return false;
}

class LayoutTest : public MenuWorld {
 protected:
  void TearDown() override {
    Screen::width = 1280;
    Screen::height = 720;
    MenuWorld::TearDown();
  }
  // The reachable controls and the texts a player can see now: shown, with
  // words, and not under a mostly opaque image drawn after them (a popup's
  // backdrop, a lock overlay).
  void collect(std::vector<Placed>& controls, std::vector<Placed>& texts) {
    Vector2 screen = UiLayout::ScreenSize();
    std::vector<Placed> all;
    UiLayout::Walk(screen, [&](GameObject& o, const UiFrame& f) {
      Rect r = f.pixels();
      if (Selectable* s = o.GetComponent<Selectable>(); s && s->isLive()) {
        GameObject* hit = UiLayout::Hit(screen, r.center());
        GameObject* owner = nullptr;
        if (hit && UiLayout::HandlerFor(*hit, &owner) && owner == &o) controls.push_back({&o, r});
      }
      if (Text* t = o.GetComponent<Text>(); t && t->shown() && !t->text.empty()) all.push_back({&o, r});
    });
    for (const Placed& t : all) {
      bool covered = false;
      bool after = false;
      // Walk order is drawing order: only images drawn after the text cover it.
      UiLayout::Walk(screen, [&](GameObject& o, const UiFrame& f) {
        if (&o == t.object) after = true;
        if (!after || covered || Related(&o, t.object)) return;
        Image* i = o.GetComponent<Image>();
        if (i && i->shown() && i->color.a > 0.5f && f.pixels().Contains(t.pixels.center())) covered = true;
      });
      if (!covered) texts.push_back(t);
    }
  }
  void check(const std::string& where) {
    std::vector<Placed> controls, texts;
    collect(controls, texts);
    EXPECT_FALSE(controls.empty()) << where;
    Rect screen{0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
    for (const auto* list : {&controls, &texts})
      for (const Placed& s : *list) {
        EXPECT_TRUE(s.pixels.x >= -1 && s.pixels.y >= -1 && s.pixels.x + s.pixels.width <= screen.width + 1 &&
                    s.pixels.y + s.pixels.height <= screen.height + 1)
            << where << ": " << PathOf(*s.object) << " leaves the screen";
      }
    for (const auto* list : {&controls, &texts})
      for (size_t i = 0; i < list->size(); ++i)
        for (size_t j = i + 1; j < list->size(); ++j) {
          const Placed &a = (*list)[i], &b = (*list)[j];
          if (!Related(a.object, b.object) && Overlap(a.pixels, b.pixels))
            ADD_FAILURE() << where << ": " << PathOf(*a.object) << " overlaps " << PathOf(*b.object);
        }
  }
  void press(KeyCode key) {
    Input::SetKey(key, true);
    Get<MenuFocus>("FocusCanvas").Update();
    Input::SetKey(key, false);
    Input::NewFrame();
  }
};

TEST_F(LayoutTest, EveryMenuAndPopupFitsWithoutOverlapsOnBothScreens) {
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{2400, 1080}}) {
    Screen::width = w;
    Screen::height = h;
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    for (int lang : {0, 1}) {
      StringTable::SetLanguage(lang ? Language::en : Language::zh);
      Enter();
      record().LastUnlockedLevel = 4;  // every look of a level control shows
      Frame();
      for (MenuNames m : {MenuNames::MAIN_MENU, MenuNames::VEHICLE_MENU, MenuNames::MODE_SELCT_MENU, MenuNames::ENVIORNMENT_SELECTION}) {
        nav().showMenu(m);
        Frame();
        check(size + " " + EnumNames<MenuNames>::names[static_cast<size_t>(m)]);
      }
      for (int p = 0; p <= static_cast<int>(SubMenuNames::NO_VIDEO_POPUP); ++p) {
        if (p == static_cast<int>(SubMenuNames::LOADING)) continue;  // no controls
        nav().showSubMenu(static_cast<SubMenuNames>(p));
        Frame();
        check(size + " " + EnumNames<SubMenuNames>::names[static_cast<size_t>(p)]);
      }
      nav().CloseSubMenu();
      Obj("MenuCanvas/RatePopup").SetActive(true);
      Frame();
      check(size + " rating");
    }
  }
}

TEST_F(LayoutTest, TheArrowKeysReachEveryControlATapCouldReachAndReturnPressesIt) {
  Enter();
  Frame();
  MenuFocus& focus = Get<MenuFocus>("FocusCanvas");
  EXPECT_FALSE(focus.focused());
  EXPECT_FALSE(Shown("FocusCanvas/Frame"));
  std::vector<Placed> controls, texts;
  collect(controls, texts);
  // Whatever the key, the first press frames the menu's main action in the middle.
  press(KeyCode::DownArrow);
  ASSERT_TRUE(focus.focused());
  EXPECT_EQ(PathOf(*focus.focused()), "MenuCanvas/Menus/MainMenu/Play");
  std::set<GameObject*> reached;
  // A long walk in a fixed, mixed order of directions.
  const KeyCode keys[] = {KeyCode::DownArrow, KeyCode::RightArrow, KeyCode::UpArrow, KeyCode::LeftArrow};
  uint32_t state = 7;
  for (int step = 0; step < 200; ++step) {
    state = state * 1103515245u + 12345u;
    press(keys[(state >> 16) % 4]);
    if (focus.focused()) reached.insert(focus.focused());
  }
  for (const Placed& c : controls) EXPECT_TRUE(reached.count(c.object)) << PathOf(*c.object) << " is out of the keys' reach";
  EXPECT_TRUE(Shown("FocusCanvas/Frame"));

  // Up from wherever it is reaches the top bar; settings sits rightmost there.
  for (int i = 0; i < 8; ++i) press(KeyCode::UpArrow);
  for (int i = 0; i < 8; ++i) press(KeyCode::RightArrow);
  ASSERT_EQ(focus.focused(), &Obj("MenuCanvas/TopBar/Settings"));
  press(KeyCode::Return);
  EXPECT_TRUE(nav().isSubMenuVisible) << "Return pressed the framed control";
  // Under the popup only its own controls are in reach.
  press(KeyCode::DownArrow);
  ASSERT_TRUE(focus.focused());
  EXPECT_NE(PathOf(*focus.focused()).find("Popups/Settings"), std::string::npos) << PathOf(*focus.focused());
}

// A side key moves along the row before it reaches a control above or
// below: in the garage Right from the previous-car button goes to the
// next-car button, not up to the back button that sits barely to its right.
TEST_F(LayoutTest, TheArrowKeysMoveAlongTheRowOfTheFramedControl) {
  Enter();
  nav().showMenu(MenuNames::VEHICLE_MENU);
  Frame();
  MenuFocus& focus = Get<MenuFocus>("FocusCanvas");
  const struct {
    KeyCode key;
    const char* reaches;
  } walk[] = {
      {KeyCode::DownArrow, "MenuCanvas/Menus/Garage/Upgrade"},  // the first press frames the nearest the middle
      {KeyCode::UpArrow, "MenuCanvas/TopBar/Back"},
      {KeyCode::DownArrow, "MenuCanvas/Menus/Garage/Previous"},
      {KeyCode::RightArrow, "MenuCanvas/Menus/Garage/NextCar"},
      {KeyCode::LeftArrow, "MenuCanvas/Menus/Garage/Previous"},
      {KeyCode::RightArrow, "MenuCanvas/Menus/Garage/NextCar"},
      {KeyCode::DownArrow, "MenuCanvas/Menus/Garage/Next"},
      {KeyCode::LeftArrow, "MenuCanvas/Menus/Garage/Upgrade"},
      {KeyCode::UpArrow, "MenuCanvas/TopBar/Back"},
  };
  for (const auto& step : walk) {
    press(step.key);
    ASSERT_TRUE(focus.focused()) << step.reaches;
    EXPECT_EQ(PathOf(*focus.focused()), step.reaches);
  }
}

// The level list starts where it stands: the first press frames the selected
// level, not the locked tile that happens to lie in the screen's middle, and
// the next press moves on from there.
TEST_F(LayoutTest, TheFirstArrowOnTheLevelListFramesTheSelectedLevel) {
  MConstants::CurrentGameMode = MConstants::GAME_MODES::LEVEL;
  const std::string levels = "MenuCanvas/Menus/EnvironmentSelection/Levels/";
  const struct {
    int unlocked, selected;
    const char* first;
    KeyCode next;
    const char* then;
  } cases[] = {{1, 1, "Level01/Current", KeyCode::RightArrow, "Level02/FreeLocked"},
               {4, 3, "Level03/Current", KeyCode::RightArrow, "Level04/Button"},
               {4, 3, "Level03/Current", KeyCode::LeftArrow, "Level02/Button"}};
  for (const auto& c : cases) {
    Enter();
    record().LastUnlockedLevel = c.unlocked;
    record().currentSelectLevel = c.selected;
    nav().showMenu(MenuNames::ENVIORNMENT_SELECTION);
    Frame();
    MenuFocus& focus = Get<MenuFocus>("FocusCanvas");
    ASSERT_FALSE(focus.focused());
    press(KeyCode::DownArrow);
    ASSERT_TRUE(focus.focused());
    EXPECT_EQ(PathOf(*focus.focused()), levels + c.first) << "unlocked " << c.unlocked << ", selected " << c.selected;
    press(c.next);
    ASSERT_TRUE(focus.focused());
    EXPECT_EQ(PathOf(*focus.focused()), levels + c.then) << "unlocked " << c.unlocked << ", selected " << c.selected;
  }
}

// The house interstitial the main menu opens on entry lies over every menu:
// a keyboard player must see the frame on its close button, not under it.
TEST_F(LayoutTest, TheFocusFrameIsDrawnOverAnOpenHouseAd) {
  Enter();
  Frame();
  GameObject* sdk = GameObject::Create("HouseAdsOnTop");
  HouseAds* house = HouseAds::Build(*sdk);
  house->interstitialPanel->SetActive(true);
  Frame();
  press(KeyCode::DownArrow);
  MenuFocus& focus = Get<MenuFocus>("FocusCanvas");
  ASSERT_TRUE(focus.focused());
  EXPECT_EQ(PathOf(*focus.focused()), "HouseAdsOnTop/Interstitial/Card/Close") << "only the ad is in reach";
  bool closeDrawn = false, frameAfterClose = false;
  UiLayout::Walk(UiLayout::ScreenSize(), [&](GameObject& o, const UiFrame&) {
    if (&o == focus.focused()) closeDrawn = true;
    if (closeDrawn && o.name == "Frame" && o.transform().parent() == &Obj("FocusCanvas").transform()) frameAfterClose = true;
  });
  EXPECT_TRUE(frameAfterClose) << "the frame is drawn after (over) the ad's close button";
  press(KeyCode::Return);
  EXPECT_FALSE(house->interstitialPanel->activeSelf()) << "Return closed the ad";
}

}  // namespace

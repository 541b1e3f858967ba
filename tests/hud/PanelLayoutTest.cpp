// The end-of-run panels a player must read, on a desktop window and on a
// wide phone screen: everything on screen, no two controls or texts on top
// of one another, and every text inside its box.
#include <algorithm>
#include <cmath>
#include <functional>

#include "core/StringTable.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiLayout.h"
#include "RealRace.h"

using namespace ca;

namespace {

struct Element {
  GameObject* object;
  std::string path;
};

// Widths of the game's font: Latin letters about half their size, Chinese a full size.
float TextWidth(const std::string& s, int size) {
  float width = 0;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int bytes = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    width += size * (bytes >= 3 ? 1.0f : 0.62f);
    i += static_cast<size_t>(bytes);
  }
  return width;
}

// Lines a text takes in a box `width` wide: each of its lines wraps at the width.
float Lines(const std::string& s, int size, float width) {
  float lines = 0;
  for (size_t start = 0;;) {
    size_t end = s.find('\n', start);
    lines += std::ceil(TextWidth(s.substr(start, end == std::string::npos ? end : end - start), size) / width);
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}

bool Overlap(const Rect& a, const Rect& b) {
  const float slack = 0.5f;
  return a.x + slack < b.x + b.width && b.x + slack < a.x + a.width && a.y + slack < b.y + b.height &&
         b.y + slack < a.y + a.height;
}

class PanelLayout : public RealRace {
 protected:
  // The text fits its box; `oneLine`: without wrapping.
  static void ExpectFits(const Text& text, Vector2 screen, const std::string& path, bool oneLine = false) {
    std::optional<UiFrame> frame = UiLayout::FrameOf(text.gameObject(), screen);
    if (!frame) {
      ADD_FAILURE() << path << " is not laid out";
      return;
    }
    Rect box = frame->local;
    float lines = Lines(text.text, text.fontSize, box.width);
    EXPECT_LE(lines * text.fontSize * 1.15f, box.height) << path << ": \"" << text.text << "\" does not fit";
    if (oneLine) {
      EXPECT_LE(lines, 1) << path << ": \"" << text.text << "\" wraps";
    }
  }
  static void ExpectOnScreen(const Rect& r, Vector2 screen, const std::string& path) {
    EXPECT_GE(r.x, -0.5f) << path << " runs off the left";
    EXPECT_GE(r.y, -0.5f) << path << " runs off the bottom";
    EXPECT_LE(r.x + r.width, screen.x + 0.5f) << path << " runs off the right";
    EXPECT_LE(r.y + r.height, screen.y + 0.5f) << path << " runs off the top";
  }
  // Every text shown at or under `o`.
  static void Texts(GameObject& o, std::vector<Text*>& out) {
    if (!o.activeSelf()) return;
    if (Text* t = o.GetComponent<Text>()) out.push_back(t);
    for (Transform* child : o.transform().children()) Texts(child->gameObject(), out);
  }
  // Buttons, texts outside buttons and pictures without a control, of one layer.
  void Collect(GameObject& o, const std::string& path, std::vector<Element>& out, bool top = true) {
    if (!top && std::find(layers.begin(), layers.end(), path) != layers.end()) return;  // a layer of its own
    bool button = o.GetComponent<Button>() != nullptr;
    if (!top && (button || o.GetComponent<Text>() || o.GetComponent<Image>())) out.push_back({&o, path});
    if (button) return;  // its label belongs to it
    for (Transform* child : o.transform().children()) Collect(child->gameObject(), path + "/" + child->gameObject().name, out, false);
  }
  std::vector<std::string> layers = {"HUD/ResultPanel/Card",       "HUD/ResultPanel/SkipConfirm",
                                     "HUD/ResultPanel/RateUs",     "HUD/RevivePanel",
                                     "HUD/PauseMenu",              "TreasureBox/Panel",
                                     "PublisherSdk/RewardedVideo", "PublisherSdk/Interstitial"};
};

TEST_F(PanelLayout, EveryPanelFitsOnADesktopAndAWidePhoneScreenInEitherLanguage) {
  Load(Mode::LEVEL, 1);
  Frame();
  Obj("HUD/ResultPanel").SetActive(true);
  Language spoken = StringTable::current();
  for (Language language : {Language::zh, Language::en})
  for (const std::string& layer : layers) {
    StringTable::SetLanguage(language);
    GameObject& root = Obj(layer);
    for (Transform* t = &root.transform(); t; t = t->parent()) t->gameObject().SetActive(true);
    std::vector<Element> elements;
    Collect(root, layer, elements);
    for (const Element& e : elements) e.object->SetActive(true);
    ASSERT_FALSE(elements.empty()) << layer;
    root.SetActive(false);  // shown again, the texts take up the language
    root.SetActive(true);
    if (layer == "HUD/RevivePanel") {
      EXPECT_EQ(Get<Text>("HUD/RevivePanel/Title").text, StringTable::Get("revive.title", language));
    }

    for (Vector2 screen : {Vector2{1280, 720}, Vector2{2400, 1080}}) {
      SCOPED_TRACE(std::string(StringTable::Name(language)) + ": " + layer + " at " + std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y)));
      std::vector<Rect> rects;
      for (const Element& e : elements) {
        std::optional<UiFrame> frame = UiLayout::FrameOf(*e.object, screen);
        ASSERT_TRUE(frame) << e.path;
        Rect r = frame->pixels();
        rects.push_back(r);
        ExpectOnScreen(r, screen, e.path);
        Text* text = e.object->GetComponent<Text>();
        if (Transform* label = text ? nullptr : e.object->transform().Find("Label"))
          text = label->gameObject().GetComponent<Text>();
        if (text) {
          ExpectFits(*text, screen, e.path);
        }
      }
      for (size_t i = 0; i < elements.size(); ++i)
        for (size_t j = i + 1; j < elements.size(); ++j) {
          const std::string &a = elements[i].path, &b = elements[j].path;
          bool alternatives = (a.ends_with("/Won") && b.ends_with("/Failed"));  // never shown together
          bool nested = b.starts_with(a + "/") || a.starts_with(b + "/");
          if (alternatives || nested) continue;
          EXPECT_FALSE(Overlap(rects[i], rects[j])) << a << " and " << b << " overlap";
        }
    }
  }
  StringTable::SetLanguage(spoken);
}

// What the race shows from its start to its end, together: the health bar,
// the clock, the gauges, the buttons, the steering arrows (leaning as far as
// they lean), the mission box, hints and countdown of the start, the air
// time, the touch pedals and buttons, and each level's mission over the story
// camera.
TEST_F(PanelLayout, TheRaceHudFromStartToFinishFitsInEitherLanguage) {
  Load(Mode::LEVEL, 1);
  Frame();
  std::vector<std::string> hud = {"HUD/Health",         "HUD/Clock",          "HUD/BestAirTime",
                                  "HUD/Gauges/Speed",   "HUD/Gauges/Race",    "HUD/Buttons/Pause",
                                  "HUD/Buttons/Camera", "HUD/Buttons/Repair", "HUD/Buttons/Reset",
                                  "HUD/Buttons/ChangeCar", "HUD/SteerHint/Left", "HUD/SteerHint/Right",
                                  "HUD/MissionInfo",    "HUD/GateHint",       "HUD/Countdown/Texts",
                                  "HUD/AirTime",        "Controls/Left",      "Controls/Right",
                                  "Controls/Brake",     "Controls/Gas",       "Controls/Handbrake",
                                  "Controls/Boost",     "Controls/Gear"};
  std::vector<std::string> missions;
  for (const char* list : {"Levels", "MegaLevels"})
    for (Transform* level : Obj(list).transform().children())
      if (level->Find("StoryCamera/MissionText/Panel"))
        missions.push_back(std::string(list) + "/" + level->gameObject().name + "/StoryCamera/MissionText/Panel");
  ASSERT_GE(missions.size(), 12u) << "the levels tell their missions";

  Language spoken = StringTable::current();
  for (Language language : {Language::zh, Language::en}) {
    StringTable::SetLanguage(language);
    std::vector<std::string> shown = hud;
    shown.insert(shown.end(), missions.begin(), missions.end());
    for (const std::string& path : shown) {
      for (Transform* t = &Obj(path).transform(); t; t = t->parent()) t->gameObject().SetActive(true);
      Obj(path).SetActive(false);  // shown again, the texts take up the language
      Obj(path).SetActive(true);
    }
    Get<Text>("HUD/Gauges/Speed/Value").text = "888";
    Get<Text>("HUD/AirTime").text = StringTable::Format("hud.airTime", {"88"});
    for (const char* arrow : {"HUD/SteerHint/Left", "HUD/SteerHint/Right"}) Obj(arrow).transform().setLocalScale({1.5f, 1.5f, 1});
    ASSERT_EQ(Get<Text>("HUD/Gauges/Speed/Unit").text, StringTable::Get("cars.speedUnit", language));

    for (Vector2 screen : {Vector2{1280, 720}, Vector2{2400, 1080}}) {
      SCOPED_TRACE(std::string(StringTable::Name(language)) + " at " + std::to_string(static_cast<int>(screen.x)) + "x" +
                   std::to_string(static_cast<int>(screen.y)));
      std::vector<Rect> rects;
      for (size_t i = 0; i < shown.size(); ++i) {
        const std::string& path = shown[i];
        std::optional<UiFrame> frame = UiLayout::FrameOf(Obj(path), screen);
        ASSERT_TRUE(frame) << path;
        rects.push_back(frame->pixels());
        ExpectOnScreen(rects.back(), screen, path);
        std::vector<Text*> texts;
        Texts(Obj(path), texts);
        // The HUD's readouts stay on one line; a mission wraps in its box.
        for (Text* text : texts) ExpectFits(*text, screen, path + "/" + text->gameObject().name, i < hud.size());
      }
      for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
          if (i >= hud.size() && j >= hud.size()) continue;  // one level's mission shows at a time
          // The mission shows before the start, over pedals that do nothing yet and
          // that a tap still reaches through it.
          if (shown[i].starts_with("Controls/") && j >= hud.size()) continue;
          if (shown[i] == "HUD/Countdown/Texts" && shown[j] == "HUD/AirTime") continue;  // no flight before the start
          EXPECT_FALSE(Overlap(rects[i], rects[j])) << shown[i] << " and " << shown[j] << " overlap";
        }
    }
  }
  StringTable::SetLanguage(spoken);
}

}  // namespace

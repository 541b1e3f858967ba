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

bool Overlap(const Rect& a, const Rect& b) {
  const float slack = 0.5f;
  return a.x + slack < b.x + b.width && b.x + slack < a.x + a.width && a.y + slack < b.y + b.height &&
         b.y + slack < a.y + a.height;
}

class PanelLayout : public RealRace {
 protected:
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
        EXPECT_GE(r.x, -0.5f) << e.path << " runs off the left";
        EXPECT_GE(r.y, -0.5f) << e.path << " runs off the bottom";
        EXPECT_LE(r.x + r.width, screen.x + 0.5f) << e.path << " runs off the right";
        EXPECT_LE(r.y + r.height, screen.y + 0.5f) << e.path << " runs off the top";
        Text* text = e.object->GetComponent<Text>();
        if (Transform* label = text ? nullptr : e.object->transform().Find("Label"))
          text = label->gameObject().GetComponent<Text>();
        if (text) {
          Rect box = UiLayout::FrameOf(text->gameObject(), screen)->local;
          // Texts wrap at their box's width.
          float lines = std::ceil(TextWidth(text->text, text->fontSize) / box.width);
          EXPECT_LE(lines * text->fontSize * 1.15f, box.height) << e.path << ": \"" << text->text << "\" does not fit";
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

}  // namespace

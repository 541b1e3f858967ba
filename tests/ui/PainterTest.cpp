// The draw lists the user interface builds, without a graphics context.
#include <gtest/gtest.h>

#include <imgui.h>

#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPainter.h"

namespace {

using namespace ca;

// The box around every vertex drawn (ImGui space: y down).
struct Extent {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  int vertices = 0;
};

Extent ExtentOf(const ImDrawData& d) {
  Extent e;
  for (int n = 0; n < d.CmdListsCount; ++n)
    for (const ImDrawVert& v : d.CmdLists[n]->VtxBuffer) {
      e.x0 = std::min(e.x0, v.pos.x);
      e.y0 = std::min(e.y0, v.pos.y);
      e.x1 = std::max(e.x1, v.pos.x);
      e.y1 = std::max(e.y1, v.pos.y);
      ++e.vertices;
    }
  return e;
}

class Painter : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<Canvas>();
    item = GameObject::Create("Item");
    item->transform().SetParent(&root->transform(), false);
    auto* rt = item->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = {100, 100};
    rt->sizeDelta = {400, 60};
  }
  Engine engine;
  GameObject* item;
  UiPainter painter{nullptr, nullptr};
};

TEST_F(Painter, FilledImagesDrawTheirFillAmount) {
  Image* img = item->AddComponent<Image>();
  img->type = ImageType::Filled;
  struct Case {
    FillMethod method;
    int origin;
    float fill;
    Extent want;  // in a 1280 × 720 target, y down: the box spans y 560..620
  };
  const Case cases[] = {
      {FillMethod::Horizontal, 0, 0.5f, {100, 560, 300, 620}},
      {FillMethod::Horizontal, 1, 0.25f, {400, 560, 500, 620}},
      {FillMethod::Vertical, 0, 0.5f, {100, 590, 500, 620}},
      {FillMethod::Vertical, 1, 0.5f, {100, 560, 500, 590}},
      {FillMethod::Horizontal, 0, 1.7f, {100, 560, 500, 620}},  // clamped to full
  };
  for (const Case& c : cases) {
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillAmount = c.fill;
    Extent e = ExtentOf(*painter.build(1280, 720));
    EXPECT_NEAR(e.x0, c.want.x0, 0.01) << static_cast<int>(c.method) << c.origin;
    EXPECT_NEAR(e.y0, c.want.y0, 0.01);
    EXPECT_NEAR(e.x1, c.want.x1, 0.01);
    EXPECT_NEAR(e.y1, c.want.y1, 0.01);
  }
  img->fillAmount = 0;
  EXPECT_EQ(ExtentOf(*painter.build(1280, 720)).vertices, 0);
  // Radial, half from the bottom clockwise: the left half of the box.
  img->fillMethod = FillMethod::Radial360;
  img->fillOrigin = 0;
  img->fillAmount = 0.5f;
  Extent r = ExtentOf(*painter.build(1280, 720));
  EXPECT_NEAR(r.x0, 100, 0.01);
  EXPECT_NEAR(r.x1, 300, 0.01);
  EXPECT_NEAR(r.y0, 560, 0.01);
  EXPECT_NEAR(r.y1, 620, 0.01);
  // A disabled image draws nothing.
  img->fillAmount = 1;
  img->setEnabled(false);
  EXPECT_EQ(ExtentOf(*painter.build(1280, 720)).vertices, 0);
}

TEST_F(Painter, TheFontHoldsTheLettersOfEveryText) {
  if (!painter.hasFont()) GTEST_SKIP() << "fonts-wqy-microhei is not installed";
  Text* t = item->AddComponent<Text>();
  t->text = "滞空时间 12";
  painter.build(1280, 720);
  ImFont* font = ImGui::GetIO().Fonts->Fonts[0];
  for (ImWchar c : {0x6EDE, 0x7A7A, 0x65F6, 0x95F4, 0x0031}) EXPECT_NE(font->FindGlyphNoFallback(c), nullptr) << c;
  // A text that appears later brings its letters with it, and so do the texts of hidden panels.
  GameObject* popup = GameObject::Create("Popup");
  popup->SetActive(false);
  popup->AddComponent<Text>()->text = "奖励";
  painter.build(1280, 720);
  font = ImGui::GetIO().Fonts->Fonts[0];
  EXPECT_NE(font->FindGlyphNoFallback(0x5956), nullptr);
  EXPECT_EQ(font->FindGlyphNoFallback(0x91D1), nullptr);
  t->text = "金币";
  painter.build(1280, 720);
  font = ImGui::GetIO().Fonts->Fonts[0];
  EXPECT_NE(font->FindGlyphNoFallback(0x91D1), nullptr);
  EXPECT_NE(font->FindGlyphNoFallback(0x5E01), nullptr);
}

// The letters of the texts code shows later (the result screen's, from the
// string table) are in the font from its first build: showing them builds
// and uploads no new font; a text outside them still brings its own letters.
TEST_F(Painter, TheLettersOfTextsShownLaterAreInTheFontFromTheStart) {
  if (!painter.hasFont()) GTEST_SKIP() << "fonts-wqy-microhei is not installed";
  int uploads = 0;
  UiPainter counted{nullptr, [&](ImFontAtlas&) { ++uploads; }};
  counted.setLaterTexts([] { return std::string("胜利 失败"); });
  Text* t = item->AddComponent<Text>();
  t->text = "12";
  counted.build(1280, 720);
  EXPECT_EQ(uploads, 1);
  t->text = "胜利 12";
  counted.build(1280, 720);
  t->text = "失败";
  counted.build(1280, 720);
  EXPECT_EQ(uploads, 1) << "no new letters";
  t->text = "奖励";
  counted.build(1280, 720);
  EXPECT_EQ(uploads, 2);
}

TEST_F(Painter, TextsSitWhereTheirAlignmentPutsThem) {
  Text* t = item->AddComponent<Text>();
  t->text = "Go";
  t->fontSize = 20;
  t->alignment = TextAnchor::UpperLeft;
  Extent ul = ExtentOf(*painter.build(1280, 720));
  t->alignment = TextAnchor::MiddleCenter;
  Extent mc = ExtentOf(*painter.build(1280, 720));
  t->alignment = TextAnchor::LowerRight;
  Extent lr = ExtentOf(*painter.build(1280, 720));
  EXPECT_GE(ul.x0, 100);
  EXPECT_LT(ul.x0, 110);
  EXPECT_GE(ul.y0, 560);
  EXPECT_NEAR((mc.x0 + mc.x1) / 2, 300, 4);
  EXPECT_LE(lr.x1, 500.5f);
  EXPECT_GT(lr.x1, 490);
  EXPECT_LE(lr.y1, 620.5f);
  // Twice the target size, twice the letters (screenshots at a multiple of the screen).
  t->alignment = TextAnchor::UpperLeft;
  Extent big = ExtentOf(*painter.build(2560, 1440));
  EXPECT_NEAR(big.x1 - big.x0, 2 * (ul.x1 - ul.x0), 2);
}

}  // namespace

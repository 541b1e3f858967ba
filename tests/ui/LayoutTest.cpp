// Rect transforms inside canvases: placement, stretching, scaling, hits.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace {

using namespace ca;

// Builds a canvas with rect transforms under it and compares the pixel rectangles, hits and draw
// order that UiLayout reports with hand-worked numbers. The fixture makes a fresh engine and root
// canvas for each test, child() hangs a rectangle below a parent, and pixels() asks for its frame
// at a given screen size. Coordinates start at the bottom left with y up, and at 1280 by 720 one
// canvas unit is one pixel, so the default screen needs no scaling in the sums.
class Layout : public ::testing::Test {
 protected:
  void SetUp() override {
    root = GameObject::Create("Canvas");
    canvas = root->AddComponent<Canvas>();
  }
  // The defaults give no offset and a centred pivot, so callers that only pass anchors and a size
  // get a rectangle centred on its anchors.
  GameObject* child(GameObject* parent, const char* name, Vector2 aMin, Vector2 aMax, Vector2 size, Vector2 pos = {},
                    Vector2 pivot = {0.5f, 0.5f}) {
    GameObject* o = GameObject::Create(name);
    o->transform().SetParent(&parent->transform(), false);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = aMin;
    rt->anchorMax = aMax;
    rt->sizeDelta = size;
    rt->anchoredPosition = pos;
    rt->pivot = pivot;
    return o;
  }
  // FrameOf returns an empty result under a disabled canvas, and this dereferences it unchecked,
  // so call it only for objects whose canvas is enabled.
  Rect pixels(GameObject* o, Vector2 screen = {1280, 720}) { return UiLayout::FrameOf(*o, screen)->pixels(); }
  Engine engine;
  GameObject* root;
  Canvas* canvas;
};

void ExpectRect(Rect r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3);
  EXPECT_NEAR(r.y, y, 1e-3);
  EXPECT_NEAR(r.width, w, 1e-3);
  EXPECT_NEAR(r.height, h, 1e-3);
}

TEST_F(Layout, AnchorsPivotsAndStretching) {
  struct Case {
    Vector2 aMin, aMax, size, pos, pivot;
    Rect want;
  };
  // sizeDelta is added to the span between the anchors. For the bottom strip the anchors span
  // 1280, so -40 gives a width of 1240; its pivot sits at x 640, so the left edge is 640 - 620 =
  // 20.
  const Case cases[] = {
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {0.5f, 0.5f}, {590, 335, 100, 50}},   // centred
      {{0, 1}, {0, 1}, {200, 80}, {20, -20}, {0, 1}, {20, 620, 200, 80}},                   // top left corner
      {{1, 0}, {1, 0}, {200, 80}, {-20, 20}, {1, 0}, {1060, 20, 200, 80}},                  // bottom right
      {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0, 1280, 720}},                    // full stretch
      {{0, 0}, {1, 0}, {-40, 100}, {0, 10}, {0.5f, 0}, {20, 10, 1240, 100}},                // bottom strip with margins
  };
  for (const Case& c : cases) {
    GameObject* o = child(root, "Item", c.aMin, c.aMax, c.size, c.pos, c.pivot);
    ExpectRect(pixels(o), c.want.x, c.want.y, c.want.width, c.want.height);
    GameObject::Destroy(o);
    engine.runFrame(1 / 60.f);
  }
}

TEST_F(Layout, TheCanvasScalesToItsReferenceResolution) {
  GameObject* o = child(root, "Box", {0, 0}, {0, 0}, {100, 100}, {50, 50}, {0, 0});
  // Both ratios are 2 here (2560 / 1280 and 1440 / 720), so the result does not depend on how
  // width and height are weighed.
  ExpectRect(pixels(o, {2560, 1440}), 100, 100, 200, 200);
  canvas->matchWidthOrHeight = 1;  // match the height: 1440 / 720
  ExpectRect(pixels(o, {1000, 1440}), 100, 100, 200, 200);
  canvas->matchWidthOrHeight = 0;  // match the width: 1000 / 1280
  // The scale is 0.78125, which takes the position from 50 to 39.0625 and the size from 100 to
  // 78.125.
  ExpectRect(pixels(o, {1000, 1440}), 50 * 1000 / 1280.0f, 50 * 1000 / 1280.0f, 100 * 1000 / 1280.0f, 100 * 1000 / 1280.0f);
}

TEST_F(Layout, ChildrenFollowTheirParentsRectAndScale) {
  GameObject* panel = child(root, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200});
  GameObject* inner = child(panel, "Inner", {0, 0}, {1, 1}, {-20, -20});
  GameObject* plain = GameObject::Create("Group");  // no rect transform: takes the parent's rectangle
  plain->transform().SetParent(&panel->transform(), false);
  // The panel covers 440..840 by 260..460. The inner one stretches over it and loses 20 in each
  // direction, shared evenly by its centred pivot: 10 per side.
  ExpectRect(pixels(inner), 450, 270, 380, 180);
  ExpectRect(pixels(plain), 440, 260, 400, 200);
  // Scaling the panel about its centre scales its children with it.
  panel->transform().setLocalScale({0.5f, 0.5f, 1});
  ExpectRect(pixels(panel), 540, 310, 200, 100);
  // The 10 unit margin shrinks with the panel: 540 + 5 = 545, and 380 * 0.5 = 190.
  ExpectRect(pixels(inner), 545, 315, 190, 90);
  // The local position moves a rect too (tweens move UI that way).
  panel->transform().setLocalScale({1, 1, 1});
  panel->transform().setLocalPosition({100, 0, 0});
  ExpectRect(pixels(panel), 540, 260, 400, 200);
}

TEST_F(Layout, HitsFindTheTopmostShownGraphic) {
  GameObject* back = child(root, "Back", {0, 0}, {1, 1}, {0, 0});
  back->AddComponent<Image>();
  GameObject* front = child(root, "Front", {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100});
  Image* img = front->AddComponent<Image>();
  Vector2 screen{1280, 720};
  // The front box covers 590..690 by 310..410, so this point lies in both images and the later
  // sibling wins.
  EXPECT_EQ(UiLayout::Hit(screen, {640, 360}), front);
  EXPECT_EQ(UiLayout::Hit(screen, {10, 10}), back);
  img->raycastTarget = false;
  EXPECT_EQ(UiLayout::Hit(screen, {640, 360}), back);
  // Taking hits again first makes the disabled image the only reason for the next miss.
  img->raycastTarget = true;
  img->setEnabled(false);
  EXPECT_EQ(UiLayout::Hit(screen, {640, 360}), back);
  EXPECT_FALSE(UiLayout::IsShown(*front));
  canvas->setEnabled(false);
  EXPECT_EQ(UiLayout::Hit(screen, {10, 10}), nullptr);
  EXPECT_FALSE(UiLayout::IsShown(*back));
  EXPECT_FALSE(UiLayout::FrameOf(*back, screen));
}

TEST_F(Layout, CanvasesDrawBySortingOrder) {
  GameObject* second = GameObject::Create("Popup");
  Canvas* popup = second->AddComponent<Canvas>();
  popup->sortingOrder = 5;
  canvas->sortingOrder = 1;
  auto order = UiLayout::CanvasesInOrder();
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], canvas);
  EXPECT_EQ(order[1], popup);
  // 0 is below the other canvas's 1, so the popup moves to the front of the list although it was
  // created later.
  popup->sortingOrder = 0;
  EXPECT_EQ(UiLayout::CanvasesInOrder()[0], popup);
  // A canvas inside another draws as part of it.
  second->transform().SetParent(&root->transform(), false);
  EXPECT_EQ(UiLayout::CanvasesInOrder().size(), 1u);
}

}  // namespace

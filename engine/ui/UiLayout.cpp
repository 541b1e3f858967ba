/*
 * Works out where objects sit by walking down from each outermost live canvas and deriving a
 * child's frame from its parent's. Drawing and hit testing share this walk, so the last match in
 * drawing order is what a tap finds. FrameOf gets the frame of a single object by climbing to its
 * canvas and then applying the same steps back down.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>

#include "engine/base/LiveList.h"
#include "engine/object/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace ca {

namespace {

// The canvas covers the whole screen in its own units: at a scale factor of 2, a 1920 × 1080
// screen is 960 × 540 units. The factor must not be zero.
UiFrame RootFrame(const Canvas& canvas, Vector2 screen) {
  float s = canvas.scaleFactor(screen);
  return {{0, 0, screen.x / s, screen.y / s}, {0, 0}, {s, s}};
}

// A child's frame from its parent's: placed by its rect transform (if any), scaled about its pivot.
UiFrame ChildFrame(const GameObject& child, const UiFrame& parent) {
  const RectTransform* rt = child.GetComponent<RectTransform>();
  // Without a rect transform the child takes the parent's frame unchanged, and its own local scale
  // is ignored.
  if (!rt) return parent;
  UiFrame f;
  f.local = rt->Place(parent.local);
  Vector3 s3 = child.transform().localScale();
  Vector2 s{s3.x, s3.y};
  Vector2 pivot{f.local.x + f.local.width * rt->pivot.x, f.local.y + f.local.height * rt->pivot.y};
  f.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
  // Keeps the pivot on the same pixel while the child scales. With parent offset 0 and scale 2,
  // pivot 100 and s 0.5, the offset becomes 2 × 100 × 0.5 = 100 and the scale 1, so unit 100 still
  // lands on pixel 200.
  f.offset = {parent.offset.x + parent.scale.x * pivot.x * (1 - s.x), parent.offset.y + parent.scale.y * pivot.y * (1 - s.y)};
  return f;
}

void WalkTree(GameObject& o, const UiFrame& frame, const std::function<void(GameObject&, const UiFrame&)>& visit) {
  visit(o, frame);
  for (Transform* c : o.transform().children()) {
    GameObject& child = c->gameObject();
    if (child.activeSelf()) WalkTree(child, ChildFrame(child, frame), visit);
  }
}

// The search starts at `o` itself. `chain` lists the objects passed, from `o` up to and including
// the canvas's own.
Canvas* LiveCanvasAbove(const GameObject& o, std::vector<const GameObject*>* chain) {
  for (const Transform* t = &o.transform(); t; t = t->parent()) {
    if (chain) chain->push_back(&t->gameObject());
    if (Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->isLive()) return c;
  }
  return nullptr;
}

}  // namespace

Vector2 UiLayout::ScreenSize() { return {static_cast<float>(Screen::width), static_cast<float>(Screen::height)}; }

std::vector<Canvas*> UiLayout::CanvasesInOrder() {
  std::vector<Canvas*> all;
  for (Canvas* c : LiveList<Canvas>::items()) {
    // A canvas inside another draws as part of it.
    const Transform* p = c->transform().parent();
    // Starts at the parent, because from the object itself a live canvas would find itself and
    // count as nested.
    bool nested = p && LiveCanvasAbove(p->gameObject(), nullptr);
    if (!nested) all.push_back(c);
  }
  // The sort must be stable: canvases with equal sortingOrder keep their order in the live list.
  std::stable_sort(all.begin(), all.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return all;
}

void UiLayout::Walk(Vector2 screen, const std::function<void(GameObject&, const UiFrame&)>& visit) {
  for (Canvas* c : CanvasesInOrder()) WalkTree(c->gameObject(), RootFrame(*c, screen), visit);
}

std::optional<UiFrame> UiLayout::FrameOf(const GameObject& object, Vector2 screen) {
  if (!object.activeInHierarchy()) return std::nullopt;
  std::vector<const GameObject*> chain;
  Canvas* canvas = LiveCanvasAbove(object, &chain);
  if (!canvas) return std::nullopt;
  UiFrame f = RootFrame(*canvas, screen);
  // The chain's last entry is the canvas's object, which already has the root frame, so the
  // descent starts one below it.
  for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) f = ChildFrame(**it, f);
  return f;
}

bool UiLayout::IsShown(const GameObject& object) {
  if (!object.activeInHierarchy() || !LiveCanvasAbove(object, nullptr)) return false;
  const Graphic* g = object.GetComponent<Graphic>();
  return !g || g->shown();
}

GameObject* UiLayout::Hit(Vector2 screen, Vector2 pixel) {
  GameObject* top = nullptr;
  Walk(screen, [&](GameObject& o, const UiFrame& f) {
    // Later visits overwrite earlier ones, which leaves the topmost match.
    for (Graphic* g : o.GetComponents<Graphic>())
      if (g->shown() && g->raycastTarget && f.pixels().Contains(pixel)) top = &o;
  });
  return top;
}

PointerHandler* UiLayout::HandlerFor(GameObject& object, GameObject** owner) {
  for (Transform* t = &object.transform(); t; t = t->parent()) {
    GameObject& o = t->gameObject();
    for (const auto& c : o.components())
      if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->isLive()) {
        if (owner) *owner = &o;
        return h;
      }
    // Tested after the components, so a handler on the canvas's own object still counts.
    if (Canvas* canvas = o.GetComponent<Canvas>(); canvas && canvas->isLive()) break;
  }
  return nullptr;
}

bool UiLayout::TapReaches(GameObject& object, const Rect& pixels, Vector2 screen) {
  if (pixels.width <= 0 || pixels.height <= 0) return false;
  GameObject* hit = Hit(screen, pixels.center());
  GameObject* owner = nullptr;
  // Compares handler owners and not the hit object, so a label drawn over its own button does not
  // block the tap.
  return hit && HandlerFor(*hit, &owner) && owner == &object;
}

}  // namespace ca

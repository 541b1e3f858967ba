#include "menus/MenuFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "ads/HouseAds.h"
#include "ads/TreasureBox.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiLayout.h"

namespace ca {

CA_REGISTER_COMPONENT(MenuFocus)

void MenuFocus::DeclareSchema(SchemaBuilder<MenuFocus>& s) {
  s.field("focusFrame", &MenuFocus::focusFrame)
      .field("framePadding", &MenuFocus::framePadding)
      .field("startAt", &MenuFocus::startAt)
      .field("onlyWhileShown", &MenuFocus::onlyWhileShown);
}

std::vector<MenuFocus::Candidate> MenuFocus::reachable() const {
  std::vector<Candidate> out;
  Vector2 screen = UiLayout::ScreenSize();
  UiLayout::Walk(screen, [&](GameObject& o, const UiFrame& f) {
    Selectable* s = o.GetComponent<Selectable>();
    if (!s || !s->isLive() || !s->interactable) return;
    Rect r = f.pixels();
    if (UiLayout::TapReaches(o, r, screen)) out.push_back({&o, r});
  });
  return out;
}

namespace {

// The best control from `from` in direction `dir`: ahead of it, nearest
// along the way, with sideways distance counting double. Controls within 45
// degrees of the direction come first, so Right reaches the control beside
// this one rather than a near one far above that is barely to the right.
template <class C>
const C* Next(const std::vector<C>& all, const C* from, Vector2 dir) {
  const C* best = nullptr;
  bool bestAhead = false;
  float bestScore = std::numeric_limits<float>::max();
  Vector2 a = from->pixels.center();
  for (const C& c : all) {
    if (&c == from) continue;
    Vector2 b = c.pixels.center();
    float along = (b.x - a.x) * dir.x + (b.y - a.y) * dir.y;
    float side = std::fabs((b.x - a.x) * dir.y - (b.y - a.y) * dir.x);
    if (along <= 1) continue;
    bool ahead = along >= side;
    float score = along + 2 * side;
    if ((ahead && !bestAhead) || (ahead == bestAhead && score < bestScore)) {
      bestAhead = ahead;
      bestScore = score;
      best = &c;
    }
  }
  return best;
}

// An ad or the ad box, both over whatever scene shows, wants the keys too.
bool AdCoversTheGame() {
  const TreasureBox* box = TreasureBox::Instance.get();
  return HouseAds::AnyShowing() || (box && box->TreasureBoxPanel && box->TreasureBoxPanel->activeInHierarchy());
}

}  // namespace

void MenuFocus::Update() {
  bool shown = onlyWhileShown.empty() || AdCoversTheGame() ||
               std::any_of(onlyWhileShown.begin(), onlyWhileShown.end(),
                           [](const Ref<GameObject>& o) { return o && o->activeInHierarchy(); });
  if (Input::touchCount() > 0 || !shown) focused_ = Ref<GameObject>();
  if (!shown) {
    placeFrame(nullptr);
    return;
  }
  std::vector<Candidate> all = reachable();
  const Candidate* current = nullptr;
  for (const Candidate& c : all)
    if (focused_ && c.object == focused_.get()) current = &c;

  Vector2 dir{0, 0};
  if (Input::GetKeyDown(KeyCode::UpArrow)) dir = {0, 1};
  if (Input::GetKeyDown(KeyCode::DownArrow)) dir = {0, -1};
  if (Input::GetKeyDown(KeyCode::LeftArrow)) dir = {-1, 0};
  if (Input::GetKeyDown(KeyCode::RightArrow)) dir = {1, 0};
  if ((dir.x != 0 || dir.y != 0) && !all.empty()) {
    if (!current) {
      current = start(all);
    } else if (const Candidate* next = Next(all, current, dir)) {
      current = next;
    }
  }
  focused_ = current ? Ref<GameObject>(current->object) : Ref<GameObject>();
  placeFrame(current ? &current->pixels : nullptr);

  if (current && (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::GamepadA))) {
    GameObject* owner = nullptr;
    if (PointerHandler* h = UiLayout::HandlerFor(*current->object, &owner))
      h->OnPointerClick(PointerEvent{-1, current->pixels.center(), current->pixels});
  }
}

const MenuFocus::Candidate* MenuFocus::start(const std::vector<Candidate>& all) const {
  for (const Ref<GameObject>& o : startAt)
    for (const Candidate& c : all)
      if (o && c.object == o.get()) return &c;
  // Else the control nearest the middle of the screen, where a menu puts its
  // main action (PLAY on the main menu), rather than a corner of the top bar.
  Vector2 middle = UiLayout::ScreenSize() * 0.5f;
  auto distance = [&](const Candidate& c) {
    Vector2 p = c.pixels.center();
    return (p.x - middle.x) * (p.x - middle.x) + (p.y - middle.y) * (p.y - middle.y);
  };
  const Candidate* nearest = &all.front();
  for (const Candidate& c : all)
    if (distance(c) < distance(*nearest)) nearest = &c;
  return nearest;
}

void MenuFocus::placeFrame(const Rect* pixels) {
  if (!focusFrame) return;
  focusFrame->SetActive(pixels != nullptr);
  if (!pixels) return;
  RectTransform* rt = focusFrame->GetComponent<RectTransform>();
  std::optional<UiFrame> f = UiLayout::FrameOf(*focusFrame, UiLayout::ScreenSize());
  if (!rt || !f || f->scale.x <= 0 || f->scale.y <= 0) return;
  rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
  rt->anchoredPosition = {pixels->x / f->scale.x - framePadding, pixels->y / f->scale.y - framePadding};
  rt->sizeDelta = {pixels->width / f->scale.x + 2 * framePadding, pixels->height / f->scale.y + 2 * framePadding};
}

}  // namespace ca

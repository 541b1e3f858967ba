/*
 * Each touch is routed through UiLayout's hit test to the nearest live pointer handler, and the
 * finger stays tied to the object whose handler took the press. Later phases go to that object
 * wherever the finger has moved, until it lifts or the object has no live handler left. Scripted
 * taps skip the hit test and call the handler directly, so something drawn on top does not stop
 * them.
 */
#include "engine/ui/UiInput.h"

#include "engine/input/Input.h"
#include "engine/input/Taps.h"
#include "engine/object/GameObject.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiLayout.h"

namespace ca {

namespace {

PointerEvent EventAt(GameObject& owner, const Touch& t, Vector2 screen) {
  PointerEvent e{t.fingerId, t.position, {}};
  if (auto f = UiLayout::FrameOf(owner, screen)) e.rect = f->pixels();
  return e;
}

// A scripted tap: a press and release at the object's centre, if it is shown.
bool TapObject(GameObject& target) {
  if (!UiLayout::IsShown(target)) return false;
  GameObject* owner = nullptr;
  PointerHandler* h = UiLayout::HandlerFor(target, &owner);
  if (!h) return false;
  Vector2 screen = UiLayout::ScreenSize();
  auto frame = UiLayout::FrameOf(*owner, screen);
  PointerEvent e{0, frame ? frame->pixels().center() : Vector2{}, frame ? frame->pixels() : Rect{}};
  h->OnPointerDown(e);
  h->OnPointerUp(e);
  h->OnPointerClick(e);
  return true;
}

[[maybe_unused]] const bool installed = (Taps::SetHandler(TapObject), true);

}  // namespace

void UiInput::frameStart() {
  Vector2 screen = UiLayout::ScreenSize();
  for (const Touch& t : Input::touches()) {
    if (t.phase == TouchPhase::Began) {
      // A new press replaces one still recorded for the same finger; the earlier handler gets no
      // release.
      pressed_.erase(t.fingerId);
      GameObject* hit = UiLayout::Hit(screen, t.position);
      GameObject* owner = nullptr;
      if (PointerHandler* h = hit ? UiLayout::HandlerFor(*hit, &owner) : nullptr) {
        pressed_[t.fingerId] = owner;
        h->OnPointerDown(EventAt(*owner, t, screen));
      }
      continue;
    }
    auto it = pressed_.find(t.fingerId);
    if (it == pressed_.end()) continue;
    GameObject* owner = it->second.get();
    // Looked up again for each touch, since the object or its handler may be gone since the press.
    PointerHandler* h = owner ? UiLayout::HandlerFor(*owner) : nullptr;
    if (!h) {
      pressed_.erase(it);
      continue;
    }
    PointerEvent e = EventAt(*owner, t, screen);
    if (t.phase == TouchPhase::Moved) h->OnDrag(e);
    if (t.phase == TouchPhase::Ended) {
      // Erased before the handlers are called, so the iterator is not used after their code has
      // run.
      pressed_.erase(it);
      h->OnPointerUp(e);
      // Clicks only when lifted over the pressed control.
      GameObject* over = UiLayout::Hit(screen, t.position);
      GameObject* overOwner = nullptr;
      if (over && UiLayout::HandlerFor(*over, &overOwner) == h && overOwner == owner) h->OnPointerClick(e);
    }
  }
}

}  // namespace ca

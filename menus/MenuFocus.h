#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/ui/Rect.h"

namespace ca {

// Keyboard and game-controller use of the on-screen controls: the arrow keys
// (a controller's d-pad) move a focus between the controls a tap could reach
// now (those under an open popup are out of reach), and Return (a
// controller's A) presses the focused one. The focus starts at the first arrow
// press, on the first of `startAt` a tap could reach, else on the control
// nearest the screen's middle, and goes away with the next touch.
// `focusFrame`, a child of a root canvas whose graphics take no taps, is laid
// over the focused control.
class MenuFocus : public Behaviour {
  CA_COMPONENT(MenuFocus)
 public:
  Ref<GameObject> focusFrame;
  float framePadding = 6;  // canvas units around the control
  // Where a list starts that has a place of its own, such as the selected
  // level, in order of preference.
  std::vector<Ref<GameObject>> startAt;
  // When set, the focus works only while one of these is shown (the race's
  // result, revive and pause panels) or an ad or the ad box covers the
  // game, so the rest of the time the arrow keys only drive.
  std::vector<Ref<GameObject>> onlyWhileShown;

  void Update() override;
  GameObject* focused() const { return focused_.get(); }

 private:
  struct Candidate {
    GameObject* object;
    Rect pixels;
  };
  std::vector<Candidate> reachable() const;
  const Candidate* start(const std::vector<Candidate>& all) const;
  void placeFrame(const Rect* pixels);

  Ref<GameObject> focused_;
};

}  // namespace ca

#pragma once
#include "engine/math/Color.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// Something a canvas draws in its object's rectangle. A disabled graphic is
// not drawn and takes no taps; its children still are and do.
class Graphic : public Behaviour {
  CA_COMPONENT(Graphic)
 public:
  Color color = Color::white();
  // Whether taps on it reach the controls below it in the tree (and stop there).
  bool raycastTarget = true;

  // A control hides its part while it is off (a toggle's check mark).
  void setHiddenByControl(bool hidden) { hiddenByControl_ = hidden; }
  bool shown() const { return isLive() && !hiddenByControl_; }

 private:
  bool hiddenByControl_ = false;
};

}  // namespace ca

/*
 * Polls the driving controls every frame and turns them into three Animator flags; without an
 * animator or controls, the flags stay as they were.
 */
#include "hud/LeftRightAnimation.h"

#include "drive/DrivingControls.h"
#include "engine/object/GameObject.h"

namespace ca {

CA_REGISTER_COMPONENT(LeftRightAnimation)

void LeftRightAnimation::DeclareSchema(SchemaBuilder<LeftRightAnimation>&) {}

void LeftRightAnimation::Start() { animator_ = GetComponent<Animator>(); }

// Clears all three before setting one, so the previous frame's flag cannot stay on beside it.
void LeftRightAnimation::only(const char* state) {
  animator_->SetBool("ideal", false);
  animator_->SetBool("rightturn", false);
  animator_->SetBool("leftturn", false);
  animator_->SetBool(state, true);
}

void LeftRightAnimation::Update() {
  DrivingControls* controls = DrivingControls::instance.get();
  if (!animator_ || !controls) return;
  float left = controls->leftInput(), right = controls->rightInput();
  // With both held, left wins.
  if (left > 0)
    only("leftturn");
  else if (right > 0)
    only("rightturn");
  else
    only("ideal");
}

}  // namespace ca

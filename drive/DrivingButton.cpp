/*
 * Turns a press held over several frames into a gradual input: Press only sets a flag, and Update
 * does the raising.
 */
#include "drive/DrivingButton.h"

#include "engine/math/Mathf.h"
#include "engine/time/Time.h"

namespace ca {

CA_REGISTER_COMPONENT(DrivingButton)

void DrivingButton::DeclareSchema(SchemaBuilder<DrivingButton>& s) {
  s.field("sensitivity", &DrivingButton::sensitivity).op("Press", &DrivingButton::Press).op("Release", &DrivingButton::Release);
}

void DrivingButton::Press() { pressed_ = true; }

void DrivingButton::Release() {
  pressed_ = false;
  input = 0;
}

void DrivingButton::Update() {
  // At the default 5 per second, a full press takes 0.2 seconds.
  if (pressed_) input = Mathf::MoveTowards(input, 1.0f, sensitivity * Time::deltaTime);
}

void DrivingButton::OnDisable() { Release(); }

}  // namespace ca

/*
 * Clicks the object's Button in the frame when one of the submit keys goes down.
 */
#include "engine/ui/SubmitKeys.h"

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"

namespace ca {

CA_REGISTER_COMPONENT(SubmitKeys)

void SubmitKeys::DeclareSchema(SchemaBuilder<SubmitKeys>&) {}

void SubmitKeys::Update() {
  if (!Input::GetKeyDown(KeyCode::Return) && !Input::GetKeyDown(KeyCode::Space) && !Input::GetKeyDown(KeyCode::GamepadA)) return;
  // Click does its own check that the button is interactable and live.
  if (Button* button = GetComponent<Button>()) button->Click();
}

}  // namespace ca

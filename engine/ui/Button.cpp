/*
 * Runs the onClick operations when a button is clicked, provided it accepts input at that moment.
 */
#include "engine/ui/Button.h"

#include "engine/object/GameObject.h"

namespace ca {

CA_REGISTER_COMPONENT(Button)

void Button::DeclareSchema(SchemaBuilder<Button>& s) {
  s.inherit<Selectable>().field("onClick", &Button::onClick).op("Click", &Button::Click);
}

void Button::Click() {
  if (!acceptsInput()) return;
  auto events = onClick;  // an operation may rewire the button
  // A button has no value of its own to pass, so an operation gets only the argument its event
  // names.
  InvokeEvents(events, std::nullopt, "button \"" + gameObject().name + "\"");
}

}  // namespace ca

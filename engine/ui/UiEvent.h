#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/object/FieldTraits.h"
#include "engine/object/Ref.h"

namespace ca {

class GameObject;

// A named operation a control calls: in a scene file
//   { "target": "Menu/Panel", "component": "MenuManager", "operation": "showMenu", "argument": "2" }
// The component is the first of that type on the target; "GameObject" with
// "SetActive" switches the target itself. Without an argument the control
// passes its new value (a toggle's state, a slider's value) to operations
// that take one.
struct UiEvent {
  Ref<GameObject> target;
  std::string component;
  std::string operation;
  std::optional<std::string> argument;
};

// Calls each event in order; failures are logged and the rest still run.
void InvokeEvents(const std::vector<UiEvent>& events, const std::optional<std::string>& value, const std::string& source);

template <>
struct FieldTraits<UiEvent> {
  static void read(const json& j, UiEvent& v, ReadContext& ctx);
  static json write(const UiEvent& v);
  static void remap(UiEvent& v, const RemapTable& table) { FieldTraits<Ref<GameObject>>::remap(v.target, table); }
};

}  // namespace ca

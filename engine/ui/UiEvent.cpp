/*
 * Reads, writes and runs the operations that controls call by name. Reading checks the names
 * against the registered component types, so a misspelt one fails on loading rather than at the
 * first tap. Running looks the component up afresh on each call, since the target may have changed
 * or gone since then.
 */
#include "engine/ui/UiEvent.h"

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"

namespace ca {

namespace {
constexpr const char* kGameObject = "GameObject";
}

void FieldTraits<UiEvent>::read(const json& j, UiEvent& v, ReadContext& ctx) {
  if (!j.is_object()) throw FieldError("expected an event {\"target\", \"component\", \"operation\", \"argument\"}, got " + DescribeJson(j));
  // Unknown keys are refused because a misspelt optional "argument" would otherwise go unnoticed.
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "target" && it.key() != "component" && it.key() != "operation" && it.key() != "argument")
      throw FieldError("unknown key \"" + it.key() + "\" in an event");
  if (!j.contains("target") || !j.contains("component") || !j.contains("operation"))
    throw FieldError("an event needs \"target\", \"component\" and \"operation\"");
  // Filled in separately and moved into v at the end, so a failed read leaves v as it was.
  UiEvent e;
  FieldTraits<Ref<GameObject>>::read(j["target"], e.target, ctx);
  if (!e.target) throw FieldError("an event needs a target object");
  if (!j["component"].is_string() || !j["operation"].is_string()) throw FieldError("\"component\" and \"operation\" are names");
  e.component = j["component"].get<std::string>();
  e.operation = j["operation"].get<std::string>();
  // GameObject is not looked up as a component type; InvokeEvents handles this name itself, and
  // only for SetActive.
  if (e.component == kGameObject) {
    if (e.operation != "SetActive") throw FieldError("GameObject events can only call SetActive");
  } else {
    const TypeInfo* type = TypeInfo::Find(e.component);
    if (!type) throw FieldError("no component type \"" + e.component + "\"");
    if (!type->operation(e.operation)) throw FieldError(e.component + " has no operation \"" + e.operation + "\"");
  }
  if (j.contains("argument")) {
    const json& a = j["argument"];
    if (a.is_string())
      e.argument = a.get<std::string>();
    else if (a.is_boolean() || a.is_number())
      e.argument = a.dump();
    else
      throw FieldError("\"argument\" is a string, a number or true/false, got " + DescribeJson(a));
  }
  v = std::move(e);
}

json FieldTraits<UiEvent>::write(const UiEvent& v) {
  json j{{"target", FieldTraits<Ref<GameObject>>::write(v.target)}, {"component", v.component}, {"operation", v.operation}};
  if (v.argument) j["argument"] = *v.argument;
  return j;
}

void InvokeEvents(const std::vector<UiEvent>& events, const std::optional<std::string>& value, const std::string& source) {
  for (const UiEvent& e : events) {
    const std::string what = source + ": " + e.component + "." + e.operation;
    GameObject* target = e.target.get();
    if (!target) {
      Log::Warning(what + ": the target object no longer exists");
      continue;
    }
    // The event's own argument wins over the control's value: a toggle turned on passes "true"
    // only where the event names none.
    const std::optional<std::string>& arg = e.argument ? e.argument : value;
    // Caught for each event, so one that throws does not stop those after it.
    try {
      if (e.component == kGameObject) {
        // With no argument in the event, a toggle's "true" or "false" arrives here and switches
        // the target along with it.
        target->SetActive(ParseArgument<bool>(arg));
        continue;
      }
      Component* found = nullptr;
      // The name must match the component's own type exactly; the first match is kept.
      for (const auto& c : target->components())
        if (!found && c->typeInfo().name == e.component) found = c.get();
      if (!found) {
        Log::Warning(what + ": \"" + target->name + "\" has no " + e.component);
        continue;
      }
      found->typeInfo().operation(e.operation)->call(*found, arg);
    } catch (const std::exception& ex) {
      Log::Error(what + " failed: " + ex.what());
    }
  }
}

}  // namespace ca

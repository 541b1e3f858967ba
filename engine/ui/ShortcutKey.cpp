/*
 * Turns a key press into a click on the object's Button when a tap there would get through. Start
 * translates the key name once, and Update polls that code each frame.
 */
#include "engine/ui/ShortcutKey.h"

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiLayout.h"

namespace ca {

CA_REGISTER_COMPONENT(ShortcutKey)

void ShortcutKey::DeclareSchema(SchemaBuilder<ShortcutKey>& s) { s.field("key", &ShortcutKey::key); }

void ShortcutKey::Start() {
  // Update looks only at code_, so changing key later has no effect by itself.
  code_ = KeyCodeFromName(key);
  if (!code_) Log::Error("ShortcutKey on \"" + gameObject().name + "\": \"" + key + "\" is not a key name; the key does nothing");
}

bool ShortcutKey::reachable() const {
  Vector2 screen = UiLayout::ScreenSize();
  std::optional<UiFrame> frame = UiLayout::FrameOf(gameObject(), screen);
  // An object without a frame counts as unreachable, and the key is ignored.
  return frame && UiLayout::TapReaches(gameObject(), frame->pixels(), screen);
}

void ShortcutKey::Update() {
  if (!code_ || !Input::GetKeyDown(*code_)) return;
  Button* button = GetComponent<Button>();
  if (button && reachable()) button->Click();  // Click itself refuses a button that is switched off
}

}  // namespace ca

/*
 * Writes the words for the current language into the Text on the same object, from the string
 * table or from the component's own pair. Waking, enabling and a changed table revision all lead
 * to apply.
 */
#include "core/LocalizedText.h"

#include "core/StringTable.h"
#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Text.h"

namespace ca {

CA_REGISTER_COMPONENT(LocalizedText)

void LocalizedText::DeclareSchema(SchemaBuilder<LocalizedText>& s) {
  s.field("key", &LocalizedText::key);
  s.field("zh", &LocalizedText::zh);
  s.field("en", &LocalizedText::en);
}

void LocalizedText::Awake() {
  if (!GetComponent<Text>()) Log::Error("LocalizedText on " + PathOf(gameObject()) + " has no Text to fill");
  if (key.empty() && (zh.empty() || en.empty()))
    Log::Error("LocalizedText on " + PathOf(gameObject()) + " has neither a key nor its words in both languages");
  apply();
}

void LocalizedText::OnEnable() { apply(); }

void LocalizedText::Update() {
  if (shownRevision_ != StringTable::revision()) apply();
}

void LocalizedText::apply() {
  // Noted before the Text check, so an object without a Text does not call apply again every
  // frame.
  shownRevision_ = StringTable::revision();
  Text* text = GetComponent<Text>();
  if (!text) return;
  if (!key.empty())
    text->text = StringTable::Get(key);
  else if (StringTable::current() == Language::zh)
    text->text = zh.empty() ? en : zh;
  else
    text->text = en.empty() ? zh : en;
}

}  // namespace ca

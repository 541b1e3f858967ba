#include "core/LocalizedText.h"

#include "core/StringTable.h"
#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Text.h"

namespace ca {

CA_REGISTER_COMPONENT(LocalizedText)

void LocalizedText::DeclareSchema(SchemaBuilder<LocalizedText>& s) { s.field("key", &LocalizedText::key); }

void LocalizedText::Awake() {
  if (!GetComponent<Text>()) Log::Error("LocalizedText on " + PathOf(gameObject()) + " has no Text to fill");
  apply();
}

void LocalizedText::OnEnable() { apply(); }

void LocalizedText::Update() {
  if (shownRevision_ != StringTable::revision()) apply();
}

void LocalizedText::apply() {
  shownRevision_ = StringTable::revision();
  if (Text* text = GetComponent<Text>()) text->text = StringTable::Get(key);
}

}  // namespace ca

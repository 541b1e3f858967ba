/*
 * Registers the label and adds its text, size and alignment to the graphic's fields.
 */
#include "engine/ui/Text.h"

namespace ca {

CA_REGISTER_COMPONENT(Text)

void Text::DeclareSchema(SchemaBuilder<Text>& s) {
  s.inherit<Graphic>().field("text", &Text::text).field("fontSize", &Text::fontSize).field("alignment", &Text::alignment);
}

}  // namespace ca

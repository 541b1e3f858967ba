/*
 * Registers the basic graphic and exposes its colour and tap flag as fields.
 */
#include "engine/ui/Graphic.h"

namespace ca {

CA_REGISTER_COMPONENT(Graphic)

void Graphic::DeclareSchema(SchemaBuilder<Graphic>& s) {
  s.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace ca

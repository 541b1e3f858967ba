/*
 * Registers the wind zone and exposes its two settings; it applies no force itself.
 */
#include "track/WindArea.h"

namespace ca {

CA_REGISTER_COMPONENT(WindArea)

void WindArea::DeclareSchema(SchemaBuilder<WindArea>& s) {
  s.field("strength", &WindArea::strength).field("direction", &WindArea::direction);
}

}  // namespace ca

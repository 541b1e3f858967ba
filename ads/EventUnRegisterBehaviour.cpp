/*
 * Registers the component with an empty schema, as its action is set in code through OnInit.
 */
#include "ads/EventUnRegisterBehaviour.h"

namespace ca {

CA_REGISTER_COMPONENT(EventUnRegisterBehaviour)

void EventUnRegisterBehaviour::DeclareSchema(SchemaBuilder<EventUnRegisterBehaviour>&) {}

}  // namespace ca

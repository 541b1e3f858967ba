/*
 * Exposes the mesh as a setting, read and written as an asset name or null.
 */
#include "engine/mesh/MeshFilter.h"

namespace ca {

CA_REGISTER_COMPONENT(MeshFilter)

void MeshFilter::DeclareSchema(SchemaBuilder<MeshFilter>& s) { s.field("mesh", &MeshFilter::mesh); }

}  // namespace ca

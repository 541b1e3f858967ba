#pragma once
#include "engine/mesh/Mesh.h"
#include "engine/object/Component.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// Holds the mesh its object's MeshRenderer draws.
class MeshFilter : public Component {
  CA_COMPONENT(MeshFilter)
 public:
  Asset<Mesh> mesh;
};

}  // namespace ca

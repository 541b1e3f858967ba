#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// Gives the camera on its object shorter drawing distances for the layers
// of small scenery, so far-off clutter is not drawn.
class LayerCullingScript : public Behaviour {
  CA_COMPONENT(LayerCullingScript)
 public:
  void Start() override;
};

}  // namespace ca

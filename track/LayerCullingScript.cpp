/*
 * Sets the drawing distances of three layers once, at Start.
 */
#include "track/LayerCullingScript.h"

#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"

namespace ca {

CA_REGISTER_COMPONENT(LayerCullingScript)

void LayerCullingScript::DeclareSchema(SchemaBuilder<LayerCullingScript>&) {}

void LayerCullingScript::Start() {
  Camera* camera = GetComponent<Camera>();
  if (!camera) return;
  std::array<float, Camera::LayerCount> distances{};  // 0: the far plane
  distances[14] = 120;
  distances[16] = 80;
  distances[21] = 60;
  // Replaces the whole array, so a distance set earlier for another layer goes back to 0.
  camera->layerCullDistances = distances;
}

}  // namespace ca

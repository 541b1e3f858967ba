#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/mesh/Bounds.h"
#include "engine/render/Material.h"
#include "engine/mesh/Mesh.h"

namespace ca {

// The live static mesh renderers merged into few meshes: one, in world space,
// per material, layer, shadow flags and square of the ground (kCell metres a
// side), so a course of hundreds of pieces draws in a few calls and is still
// culled square by square. Rebuilt when a static renderer goes live or leaves.
class StaticBatches {
 public:
  static constexpr float kCell = 64.0f;

  struct Batch {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    int layer = 0;
    bool castShadows = true, receiveShadows = true;
    Bounds bounds;
  };

  // The batches of the live static renderers; `rebuilt` says whether they changed since the last call.
  const std::vector<Batch>& current(bool* rebuilt = nullptr);
  // Counts the rebuilds, so a shadow cached from the batches knows when to redraw.
  uint64_t generation() const { return generation_; }

 private:
  void rebuild();
  uint64_t seen_ = 0;
  uint64_t generation_ = 0;
  std::vector<Batch> batches_;
};

}  // namespace ca

#pragma once
#include <cstdint>

#include "engine/mesh/Bounds.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/Matrix4.h"

namespace ca {

class MeshFilter;

// Draws the mesh of its object's MeshFilter with a shared material.
class MeshRenderer : public Behaviour {
  CA_COMPONENT(MeshRenderer)
 public:
  Asset<Material> material;  // none: the built-in "Default"
  // The sun's shadows; only lit, opaque materials cast them and lit ones receive them.
  bool castShadows = true;
  bool receiveShadows = true;
  // Never moves, changes its mesh or material after it goes live: the renderer
  // merges it with the other static ones of its material and draws its shadow
  // once. Switching the object off and on again is fine.
  bool isStatic = false;

  // Changes whenever a static renderer goes live or leaves.
  static uint64_t StaticVersion();

  MeshFilter* filter() const;
  // The mesh's bounds in world space (empty at the object's position without a mesh).
  Bounds worldBounds() const;
  // The same for a model matrix already at hand (the renderer's).
  Bounds worldBounds(const Matrix4& model) const;

  void OnEnable() override;
  void OnDisable() override;
  ~MeshRenderer() override;
};

}  // namespace ca

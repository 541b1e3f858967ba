#pragma once
#include <array>
#include <optional>

#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// A rectangle inside the solid its object's MeshRenderer draws: the mesh is
// closed and convex (a ramp's deck slab, a tower's block) and the rectangle
// lies within it, in the mesh's own coordinates: a box round `center` of
// `size`, flat in one axis (that size 0). Whatever lies wholly behind the
// rectangle seen from the drawing camera is hidden by the solid's near side,
// so the renderer leaves it out of the picture (see OcclusionCulling).
class Occluder : public Behaviour {
  CA_COMPONENT(Occluder)
 public:
  Vector3 center;
  Vector3 size;

  // The rectangle's corners in the mesh's coordinates, in order round it;
  // none unless exactly one size is 0 and the others above 0.
  std::optional<std::array<Vector3, 4>> corners() const;
  // Says once that the rectangle cannot be inside the solid, so it is not used.
  void reportOutside(const char* why);

  void OnEnable() override;
  void OnDisable() override;
  ~Occluder() override;

 private:
  bool reported_ = false;
};

}  // namespace ca

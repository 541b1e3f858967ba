#pragma once
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

class Mesh;

// The ground round a course: a grid of `size` metres centred on the object,
// flat near the course (within `flatRadius` of each `keepFlat` point and
// inside the `flatArea` rectangle) and rising over `rise` metres into seeded
// hills up to `hillHeight`, coloured by height and slope. Built when the
// object first wakes, drawn by the object's MeshRenderer and solid to cars.
// What the road hides (`covered`, see GroundCover) is left out of the drawn
// ground only; cars meet the whole grid.
class Terrain : public Behaviour {
  CA_COMPONENT(Terrain)
 public:
  Vector2 size{400, 400};
  float cellSize = 10;
  int seed = 0;
  float hillHeight = 30;
  float flatRadius = 30;
  float rise = 60;
  Vector2 flatArea{0, 0};  // half sizes round the object's centre
  std::vector<Vector3> keepFlat;
  // Strips of joints [x, z, ax, az] the road lies over, `coveredHalfWidth`
  // either side of them, its top no lower than `coveredHeight`.
  std::vector<std::vector<Vector4>> covered;
  float coveredHalfWidth = 0;
  float coveredHeight = 0;

  // The ground's height at a point of the object's plane (metres, relative to the object).
  float heightAt(float x, float z) const;
  // The grid; at most kMaxSide points a side, however large `size` is over `cellSize`.
  std::shared_ptr<Mesh> build() const;
  // The grid as drawn: `grid` (from build()) without what the road hides.
  std::shared_ptr<Mesh> drawn(const Mesh& grid) const;
  static constexpr int kMaxSide = 256;

  void Awake() override;
};

}  // namespace ca

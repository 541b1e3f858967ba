#pragma once
#include <memory>
#include <vector>

#include "engine/math/Vector4.h"

namespace ca {

class Mesh;

// Strips of flat ground that a sheet lying just above hides from every side:
// the road with its kerbs and verges. Each strip is a list of joints
// [x, z, ax, az] along its centre line: the point, and the way to its right
// edge for one metre across the strip (longer along a mitre). The sheet
// reaches `halfWidth` metres either side, no lower than `height` above the
// ground; a strip's open ends close down to the ground, and a strip whose
// last joint is its first goes round.
struct GroundCover {
  std::vector<std::vector<Vector4>> strips;
  float halfWidth = 0;
  float height = 0;
};

// The ground as drawn: `ground` (triangles over a height field, its flat part
// at `flatLevel`, facing up) without the flat parts that lie well inside the
// cover. Each cut is walled by a low strip under the sheet, coloured and lit
// as the ground, so a look under the sheet's edge still meets ground. The
// triangles left whole keep their vertices as they were; one that is cut
// keeps the same colours, light and shape on the part that stays.
std::shared_ptr<Mesh> CutHiddenGround(const Mesh& ground, const GroundCover& cover, float flatLevel);

}  // namespace ca

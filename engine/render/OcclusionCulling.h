#pragma once
#include <array>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/mesh/Bounds.h"

namespace ca {

class Camera;

// The occluders one camera can use this frame, and whether a box lies wholly
// behind one of them: inside the pyramid from the eye through the occluder's
// rectangle and beyond the rectangle's plane. Every look from the eye to such
// a box passes through the rectangle, so through the near side of the solid
// round it first, which is drawn opaque and nearer: none of the box's pixels
// shows, and leaving it out changes no pixel. An occluder is used only while
// that holds for the picture as drawn:
// - its renderer is live and draws a whole mesh opaque, and all of the solid
//   lies within the distance its layer is drawn to;
// - the eye is outside the solid by more than the near plane reaches at the
//   view's corners, so the near plane never cuts the side in front;
// - a box must lie beyond the plane by some steps of the depth buffer at
//   its distance, so the depth test would tell the two apart.
// Only what the camera sees is decided here: a piece left out of the view
// still casts its shadow, since the shadow map culls on its own.
class OcclusionCulling {
 public:
  void prepare(const Camera& camera, float aspect);
  bool hidden(const Bounds& box) const;
  int usable() const { return static_cast<int>(volumes_.size()); }

 private:
  // Planes (a, b, c, d), inside where a·x + b·y + c·z + d >= 0: the pyramid's
  // four sides, then the rectangle's own, facing away from the eye.
  using Volume = std::array<Vector4, 5>;
  std::vector<Volume> volumes_;
  Vector3 eye_;
  float marginPerSquareMetre_ = 0;  // how far beyond the plane a box must lie, per metre² of its distance
};

}  // namespace ca

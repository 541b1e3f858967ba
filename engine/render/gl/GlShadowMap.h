#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <epoxy/gl.h>

#include "engine/math/Quaternion.h"
#include "engine/render/Matrix4.h"
#include "engine/render/StaticBatches.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/ShadowBox.h"

namespace ca {
class Camera;
class Light;
}  // namespace ca

namespace ca::gl {

struct GlMesh;

// The sun's shadows over the drawing camera's view, in one depth map seen
// from the light that a receiver compares with once. The static casters are
// drawn into a kept map over a wider square only when the view leaves it (or
// the casters or the sun change); the receivers' map is a copy of it with the
// moving casters drawn over it every frame, the kept depths put back first
// where they were drawn the frame before.
class GlShadowMap {
 public:
  static constexpr int kResolution = 2048;      // texels a side of both maps
  static constexpr float kDistance = 40.0f;     // metres of the camera's view that get shadows
  static constexpr float kStaticSlack = 24.0f;  // metres the view moves before the static casters are drawn again

  // A GL context must be current.
  GlShadowMap();
  ~GlShadowMap();
  GlShadowMap(const GlShadowMap&) = delete;
  GlShadowMap& operator=(const GlShadowMap&) = delete;

  bool ok() const { return ok_; }
  // Draws what changed, leaving a map's framebuffer bound; returns how many
  // casters it drew this time. `generation` counts the batches' rebuilds.
  int render(const Light& sun, const Camera& camera, float aspect, const std::vector<StaticBatches::Batch>& statics,
             uint64_t generation);

  struct Map {
    GLuint fbo = 0, texture = 0;
    ShadowBox box;
    Matrix4 worldToMap;  // x and y the texture coordinates, z the depth to compare
  };
  // After render(): the map receivers compare with.
  const Map& map() const { return receivers_; }
  // The view's square, where the shadows fade out, looks along the same sun,
  // so a point's coordinates in it are its map ones scaled and shifted, axis
  // by axis: view = map * scale + offset (0..1 across the square).
  struct Rescale {
    Vector3 scale{1, 1, 1}, offset;
  };
  Rescale mapToView() const;
  // What the last render() drew: whether the static casters, and how many moving ones.
  bool staticDrawnLastTime() const { return staticDrawn_; }
  int dynamicDrawnLastTime() const { return dynamicDrawn_; }
  // After render(), for a receiver's world bounds: whether any shadow can
  // fall on it: it reaches into the view's square (where they fade out) and
  // some caster drawn into the map this frame lies between it and the sun.
  bool reaches(const Bounds& worldBounds) const;

 private:
  // A box seen from the light: x and y across, the depth along the light.
  struct LightBox {
    float x0, y0, x1, y1, near, far;
    bool empty() const { return x0 > x1; }
  };
  static LightBox Seen(const Matrix4& lightView, const Bounds& worldBounds);
  // Seen from the light, where a batch's depths go into the map: only its
  // faces turned away from the light are drawn (so a flat ground casts
  // nothing); empty when it has none.
  static LightBox Footprint(const Matrix4& lightView, const Mesh& mesh);
  void begin(const Map& map, bool clear);
  void end();
  // Draws a caster into `map` unless it lies outside `cull`, the square that can show its shadow.
  bool draw(const ShadowBox& cull, const Map& map, const Matrix4& model, const Bounds& worldBounds, const GlMesh* mesh,
            GLint mvp);

  struct TexelRect {
    int x0, y0, x1, y1;
  };
  std::unique_ptr<GlProgram> depth_;
  Map static_, receivers_;
  ShadowBox view_;
  std::vector<TexelRect> movedOver_;  // where the receivers' map holds moving casters
  Matrix4 lightView_;
  std::vector<LightBox> staticFootprints_;  // of the batches that cast, for footprintGeneration_ and footprintSun_
  std::vector<LightBox> movingFootprints_;  // this frame's
  bool footprintsValid_ = false;
  uint64_t footprintGeneration_ = 0;
  Quaternion footprintSun_;
  bool ok_ = false;
  bool staticValid_ = false;
  uint64_t staticGeneration_ = 0;
  Quaternion staticSun_;
  bool staticDrawn_ = false;
  int dynamicDrawn_ = 0;
};

}  // namespace ca::gl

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

// The sun's shadows over the drawing camera's view, in two depth maps seen
// from the light: one of the static casters over a wider square, drawn again
// only when the view leaves it (or the casters or the sun change), and one of
// the moving casters, drawn every frame. A point is as dark as either says.
class GlShadowMap {
 public:
  static constexpr int kResolution = 2048;         // the static casters' map
  static constexpr int kDynamicResolution = 1024;  // the moving casters' map
  static constexpr float kDistance = 40.0f;        // metres of the camera's view that get shadows
  static constexpr float kStaticSlack = 24.0f;     // metres the view moves before the static map is drawn again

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
    int resolution = 0;
    ShadowBox box;
    Matrix4 worldToMap;  // x and y the texture coordinates, z the depth to compare
  };
  // After render().
  const Map& staticMap() const { return static_; }
  const Map& dynamicMap() const { return dynamic_; }
  // What the last render() drew: whether the static map, and how many moving casters.
  bool staticDrawnLastTime() const { return staticDrawn_; }
  int dynamicDrawnLastTime() const { return dynamicDrawn_; }
  // After render(), for a receiver's world bounds: whether any shadow can
  // fall on it (the view's square, where they fade out), and whether a moving
  // caster's can (seen from the light, a shadow lies over its caster).
  bool reaches(const Bounds& worldBounds) const;
  bool reachedByMovingCaster(const Bounds& worldBounds) const;

 private:
  void begin(Map& map, const ShadowBox& box);
  void end();
  bool draw(const Map& map, const Matrix4& model, const Bounds& worldBounds, const GlMesh* mesh, GLint mvp);

  struct Footprint {
    float x, y, radius;  // seen from the light, in the map's -1..1
  };
  static Footprint FootprintOf(const Map& map, const Bounds& worldBounds);

  std::unique_ptr<GlProgram> depth_;
  std::vector<Footprint> movingCasters_;  // of the last render()
  Map static_, dynamic_;
  bool ok_ = false;
  bool staticValid_ = false;
  uint64_t staticGeneration_ = 0;
  Quaternion staticSun_;
  bool staticDrawn_ = false;
  int dynamicDrawn_ = 0;
};

}  // namespace ca::gl

#pragma once
#include <memory>

#include <epoxy/gl.h>

#include "engine/render/Matrix4.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/ShadowBox.h"

namespace ca {
class Camera;
class Light;
}  // namespace ca

namespace ca::gl {

// The sun's shadow map: the depth, seen from the light, of the mesh renderers
// that cast shadows, over the shadow box around the drawing camera's view.
class GlShadowMap {
 public:
  static constexpr int kResolution = 2048;
  static constexpr float kDistance = 40.0f;  // metres of the camera's view that get shadows

  // A GL context must be current.
  GlShadowMap();
  ~GlShadowMap();
  GlShadowMap(const GlShadowMap&) = delete;
  GlShadowMap& operator=(const GlShadowMap&) = delete;

  bool ok() const { return ok_; }
  // Draws the casters' depth, leaving the map's framebuffer bound and its
  // viewport set; returns how many casters it drew.
  int render(const Light& sun, const Camera& camera, float aspect);
  // World to the map, after render(): x and y its texture coordinates, z the depth to compare.
  const Matrix4& worldToMap() const { return worldToMap_; }
  // Metres a texel covers, after render().
  float texelSize() const { return box_.texelSize; }
  GLuint texture() const { return texture_; }

 private:
  std::unique_ptr<GlProgram> depth_;
  GLuint fbo_ = 0, texture_ = 0;
  bool ok_ = false;
  ShadowBox box_;
  Matrix4 worldToMap_;
};

}  // namespace ca::gl

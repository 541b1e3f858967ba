#include "engine/render/gl/GlShadowMap.h"

#include <algorithm>
#include <cmath>

#include "engine/base/LiveList.h"
#include "engine/base/Log.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/GlShaders.h"

namespace ca::gl {

namespace {
// Depth pushed away from the light, growing with the caster's slope as seen
// from it (glPolygonOffset's factor and units), so lit faces do not shadow themselves.
constexpr float kSlopeBias = 1.5f, kConstantBias = 2.0f;

bool CastsShadow(const Material& m) { return m.shader == Shader::Lit && !m.blends(); }

bool MakeMap(GlShadowMap::Map& map, int resolution) {
  map.resolution = resolution;
  glGenTextures(1, &map.texture);
  glBindTexture(GL_TEXTURE_2D, map.texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution, resolution, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  // Linear filtering of a comparing sampler blends four comparisons: a texel's soft edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &map.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map.texture, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // An empty map until the first draw: nothing in shadow.
  glClear(GL_DEPTH_BUFFER_BIT);
  return complete;
}

void FreeMap(GlShadowMap::Map& map) {
  glDeleteFramebuffers(1, &map.fbo);
  glDeleteTextures(1, &map.texture);
}
}  // namespace

GlShadowMap::GlShadowMap() {
  depth_ = std::make_unique<GlProgram>("shadow depth", WithHeader(kShadowVertex, Dialect::Desktop330, false),
                                       WithHeader(kShadowFragment, Dialect::Desktop330, true));
  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  bool complete = MakeMap(static_, kResolution) && MakeMap(dynamic_, kDynamicResolution);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (!complete) Log::Error("shadows: the graphics driver cannot draw a shadow map; the sun casts none");
  ok_ = complete && depth_->valid();
}

GlShadowMap::~GlShadowMap() {
  FreeMap(static_);
  FreeMap(dynamic_);
}

void GlShadowMap::begin(Map& map, const ShadowBox& box) {
  map.box = box;
  // Clip space -1..1 to the map's 0..1 in x, y and depth.
  Matrix4 toUnit = Matrix4::Translate({0.5f, 0.5f, 0.5f}) * Matrix4::Scale({0.5f, 0.5f, 0.5f});
  map.worldToMap = toUnit * box.viewProjection;
  glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
  glViewport(0, 0, map.resolution, map.resolution);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  // Only the faces turned away from the light go in: a lit face is then
  // compared with its object's far side, never with itself. (Open meshes,
  // such as a plane, cast nothing.)
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_FRONT);
  // Casters nearer the light than the box still cast, at the nearest depth.
  glEnable(GL_DEPTH_CLAMP);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(kSlopeBias, kConstantBias);
  glUseProgram(depth_->id());
}

void GlShadowMap::end() {
  glBindVertexArray(0);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_DEPTH_CLAMP);
  glCullFace(GL_BACK);
  glDisable(GL_CULL_FACE);
}

GlShadowMap::Footprint GlShadowMap::FootprintOf(const Map& map, const Bounds& b) {
  Vector3 c = map.box.viewProjection.MultiplyPoint(b.center);
  return {c.x, c.y, b.extents.magnitude() / map.box.radius};
}

bool GlShadowMap::reaches(const Bounds& b) const {
  Footprint f = FootprintOf(dynamic_, b);
  return std::fabs(f.x) <= 1 + f.radius && std::fabs(f.y) <= 1 + f.radius;
}

bool GlShadowMap::reachedByMovingCaster(const Bounds& b) const {
  Footprint f = FootprintOf(dynamic_, b);
  return std::any_of(movingCasters_.begin(), movingCasters_.end(), [&](const Footprint& c) {
    return std::fabs(f.x - c.x) <= f.radius + c.radius && std::fabs(f.y - c.y) <= f.radius + c.radius;
  });
}

bool GlShadowMap::draw(const Map& map, const Matrix4& model, const Bounds& b, const GlMesh* mesh, GLint mvp) {
  // Outside the square seen from the light, or beyond its far side: no shadow lands in the box.
  float radius = b.extents.magnitude();
  const ShadowBox& box = map.box;
  Vector3 c = box.viewProjection.MultiplyPoint(b.center);
  float across = radius / box.radius, deep = 2 * radius / (2 * box.radius + ShadowBox::kCasterReach);
  if (std::fabs(c.x) > 1 + across || std::fabs(c.y) > 1 + across || c.z > 1 + deep || !mesh) return false;
  Matrix4 m = box.viewProjection * model;
  glUniformMatrix4fv(mvp, 1, GL_FALSE, m.data());
  glBindVertexArray(mesh->vao);
  glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
  return true;
}

int GlShadowMap::render(const Light& sun, const Camera& camera, float aspect, const std::vector<StaticBatches::Batch>& statics,
                        uint64_t generation) {
  Quaternion rotation = sun.transform().rotation();
  ShadowBox view = ShadowBox::Fit(rotation, camera, aspect, kDistance, kDynamicResolution);
  GLint mvp = depth_->uniform("uModelViewProjection");
  Vector3 eye = camera.transform().position();
  int drawn = 0;
  staticDrawn_ = false;

  if (!staticValid_ || staticGeneration_ != generation || !(staticSun_ == rotation) || !static_.box.Holds(view)) {
    // Round the centre of the view's square, wider by the slack, so the view can move that far before this is drawn again.
    Matrix4 toWorld = Matrix4::Rotate(rotation) * Matrix4::Scale({1, 1, -1});
    Vector3 centre = toWorld.MultiplyPoint({view.lightCentre.x, view.lightCentre.y, -view.lightCentre.z});
    begin(static_, ShadowBox::Around(rotation, centre, view.radius + kStaticSlack, kResolution));
    for (const StaticBatches::Batch& b : statics) {
      if (!b.castShadows || !b.material || !CastsShadow(*b.material)) continue;
      drawn += draw(static_, Matrix4::identity(), b.bounds, Upload(*b.mesh), mvp);
    }
    end();
    staticValid_ = true;
    staticDrawn_ = true;
    staticGeneration_ = generation;
    staticSun_ = rotation;
  }

  static const std::shared_ptr<Material> fallback = RenderAssets::LoadMaterial("Default");
  begin(dynamic_, view);
  movingCasters_.clear();
  for (MeshRenderer* r : LiveList<MeshRenderer>::items()) {
    MeshFilter* f = r->filter();
    if (r->isStatic || !r->castShadows || !f || !f->mesh || !CastsShadow(r->material ? *r->material.get() : *fallback)) continue;
    const Transform& t = r->transform();
    Matrix4 model = Matrix4::TRS(t.position(), t.rotation(), t.lossyScale());
    Bounds b = r->worldBounds(model);
    if (Vector3::Distance(eye, b.center) - b.extents.magnitude() > camera.cullDistance(r->gameObject().layer)) continue;
    if (draw(dynamic_, model, b, Upload(*f->mesh.get()), mvp)) movingCasters_.push_back(FootprintOf(dynamic_, b));
  }
  end();
  dynamicDrawn_ = static_cast<int>(movingCasters_.size());
  return drawn + dynamicDrawn_;
}

}  // namespace ca::gl

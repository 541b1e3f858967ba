#include "engine/render/gl/GlShadowMap.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

// Depth along the light a receiver may lie in front of a caster's nearest
// point and still be compared darker (the map's rounding of depths).
constexpr float kDepthSlack = 0.05f;

bool CastsShadow(const Material& m) { return m.shader == Shader::Lit && !m.blends(); }
bool Casts(const StaticBatches::Batch& b) { return b.castShadows && b.material && CastsShadow(*b.material); }

bool MakeMap(GlShadowMap::Map& map) {
  constexpr int n = GlShadowMap::kResolution;
  glGenTextures(1, &map.texture);
  glBindTexture(GL_TEXTURE_2D, map.texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, n, n, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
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

// Clip space -1..1 to a map's 0..1 in x, y and depth.
Matrix4 ToUnit() { return Matrix4::Translate({0.5f, 0.5f, 0.5f}) * Matrix4::Scale({0.5f, 0.5f, 0.5f}); }
}  // namespace

GlShadowMap::GlShadowMap() {
  depth_ = std::make_unique<GlProgram>("shadow depth", WithHeader(kShadowVertex, Dialect::Desktop330, false),
                                       WithHeader(kShadowFragment, Dialect::Desktop330, true));
  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  bool complete = MakeMap(static_) && MakeMap(receivers_);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (!complete) Log::Error("shadows: the graphics driver cannot draw a shadow map; the sun casts none");
  ok_ = complete && depth_->valid();
}

GlShadowMap::~GlShadowMap() {
  FreeMap(static_);
  FreeMap(receivers_);
}

void GlShadowMap::begin(const Map& map, bool clear) {
  glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
  glViewport(0, 0, kResolution, kResolution);
  glDepthMask(GL_TRUE);
  if (clear) glClear(GL_DEPTH_BUFFER_BIT);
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

GlShadowMap::Rescale GlShadowMap::mapToView() const {
  // Each matrix's row i is its own scale of the same rotated axis plus its offset.
  const Matrix4& m = receivers_.worldToMap;
  Matrix4 v = ToUnit() * view_.viewProjection;
  float scale[3], offset[3];
  for (int i = 0; i < 3; ++i) {
    float rm = std::sqrt(m.at(i, 0) * m.at(i, 0) + m.at(i, 1) * m.at(i, 1) + m.at(i, 2) * m.at(i, 2));
    float rv = std::sqrt(v.at(i, 0) * v.at(i, 0) + v.at(i, 1) * v.at(i, 1) + v.at(i, 2) * v.at(i, 2));
    scale[i] = rm > 0 ? rv / rm : 1;
    offset[i] = v.at(i, 3) - scale[i] * m.at(i, 3);
  }
  return {{scale[0], scale[1], scale[2]}, {offset[0], offset[1], offset[2]}};
}

GlShadowMap::LightBox GlShadowMap::Seen(const Matrix4& v, const Bounds& b) {
  Vector3 c = v.MultiplyPoint(b.center);
  float e[3];
  for (int i = 0; i < 3; ++i)
    e[i] = std::fabs(v.at(i, 0)) * b.extents.x + std::fabs(v.at(i, 1)) * b.extents.y + std::fabs(v.at(i, 2)) * b.extents.z;
  // The view looks down -Z: the depth along the light is -z.
  return {c.x - e[0], c.y - e[1], c.x + e[0], c.y + e[1], -c.z - e[2], -c.z + e[2]};
}

GlShadowMap::LightBox GlShadowMap::Footprint(const Matrix4& v, const Mesh& mesh) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  LightBox box{inf, inf, -inf, -inf, inf, -inf};
  const std::vector<Vector3>& vertices = mesh.vertices();
  const std::vector<int>& tris = mesh.triangles();
  for (size_t k = 0; k + 2 < tris.size(); k += 3) {
    Vector3 p[3];
    for (size_t j = 0; j < 3; ++j) p[j] = v.MultiplyPoint(vertices[static_cast<size_t>(tris[k + j])]);
    // begin() culls the faces wound clockwise as the light sees them; the
    // edge-on ones, which the rounding may turn either way, are kept.
    Vector3 ab = p[1] - p[0], ac = p[2] - p[0];
    float cross = ab.x * ac.y - ab.y * ac.x;
    if (cross < -1e-5f * ab.magnitude() * ac.magnitude()) continue;
    for (const Vector3& q : p) {
      box.x0 = std::min(box.x0, q.x), box.x1 = std::max(box.x1, q.x);
      box.y0 = std::min(box.y0, q.y), box.y1 = std::max(box.y1, q.y);
      box.near = std::min(box.near, -q.z), box.far = std::max(box.far, -q.z);
    }
  }
  return box;
}

bool GlShadowMap::reaches(const Bounds& b) const {
  Vector3 c = view_.viewProjection.MultiplyPoint(b.center);
  float r = b.extents.magnitude() / view_.radius;
  if (std::fabs(c.x) > 1 + r || std::fabs(c.y) > 1 + r) return false;
  // A filtered tap reads the texels round its point: a couple to spare across.
  LightBox seen = Seen(lightView_, b);
  float across = 2 * receivers_.box.texelSize;
  auto shades = [&](const LightBox& f) {
    return f.x0 <= seen.x1 + across && f.x1 >= seen.x0 - across && f.y0 <= seen.y1 + across && f.y1 >= seen.y0 - across &&
           f.near <= seen.far + kDepthSlack;
  };
  return std::any_of(staticFootprints_.begin(), staticFootprints_.end(), shades) ||
         std::any_of(movingFootprints_.begin(), movingFootprints_.end(), shades);
}

bool GlShadowMap::draw(const ShadowBox& cull, const Map& map, const Matrix4& model, const Bounds& b, const GlMesh* mesh,
                       GLint mvp) {
  // Outside the square seen from the light, or beyond its far side: no shadow lands in the box.
  float radius = b.extents.magnitude();
  Vector3 c = cull.viewProjection.MultiplyPoint(b.center);
  float across = radius / cull.radius, deep = 2 * radius / (2 * cull.radius + ShadowBox::kCasterReach);
  if (std::fabs(c.x) > 1 + across || std::fabs(c.y) > 1 + across || c.z > 1 + deep || !mesh) return false;
  Matrix4 m = map.box.viewProjection * model;
  glUniformMatrix4fv(mvp, 1, GL_FALSE, m.data());
  glBindVertexArray(mesh->vao);
  glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
  return true;
}

int GlShadowMap::render(const Light& sun, const Camera& camera, float aspect, const std::vector<StaticBatches::Batch>& statics,
                        uint64_t generation) {
  Quaternion rotation = sun.transform().rotation();
  view_ = ShadowBox::Fit(rotation, camera, aspect, kDistance, kResolution);
  GLint mvp = depth_->uniform("uModelViewProjection");
  Vector3 eye = camera.transform().position();
  int drawn = 0;
  staticDrawn_ = false;
  lightView_ = ShadowBox::LightView(rotation);
  if (!footprintsValid_ || footprintGeneration_ != generation || !(footprintSun_ == rotation)) {
    staticFootprints_.clear();
    for (const StaticBatches::Batch& b : statics) {
      if (!Casts(b) || !b.mesh) continue;
      LightBox f = Footprint(lightView_, *b.mesh);
      if (!f.empty()) staticFootprints_.push_back(f);
    }
    footprintsValid_ = true;
    footprintGeneration_ = generation;
    footprintSun_ = rotation;
  }

  if (!staticValid_ || staticGeneration_ != generation || !(staticSun_ == rotation) || !static_.box.Holds(view_)) {
    // Round the centre of the view's square, wider by the slack, so the view can move that far before this is drawn again.
    Matrix4 toWorld = Matrix4::Rotate(rotation) * Matrix4::Scale({1, 1, -1});
    Vector3 centre = toWorld.MultiplyPoint({view_.lightCentre.x, view_.lightCentre.y, -view_.lightCentre.z});
    static_.box = ShadowBox::Around(rotation, centre, view_.radius + kStaticSlack, kResolution);
    static_.worldToMap = ToUnit() * static_.box.viewProjection;
    begin(static_, true);
    for (const StaticBatches::Batch& b : statics) {
      if (!Casts(b)) continue;
      drawn += draw(static_.box, static_, Matrix4::identity(), b.bounds, Upload(*b.mesh), mvp);
    }
    end();
    staticValid_ = true;
    staticDrawn_ = true;
    staticGeneration_ = generation;
    staticSun_ = rotation;
    receivers_.box = static_.box;
    receivers_.worldToMap = static_.worldToMap;
    movedOver_ = {{0, 0, kResolution, kResolution}};
  }

  // The kept depths back where moving casters were drawn.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, receivers_.fbo);
  glDepthMask(GL_TRUE);
  for (const TexelRect& r : movedOver_)
    glBlitFramebuffer(r.x0, r.y0, r.x1, r.y1, r.x0, r.y0, r.x1, r.y1, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  movedOver_.clear();

  static const std::shared_ptr<Material> fallback = RenderAssets::LoadMaterial("Default");
  begin(receivers_, false);
  dynamicDrawn_ = 0;
  movingFootprints_.clear();
  for (MeshRenderer* r : LiveList<MeshRenderer>::items()) {
    MeshFilter* f = r->filter();
    if (r->isStatic || !r->castShadows || !f || !f->mesh || !CastsShadow(r->material ? *r->material.get() : *fallback)) continue;
    const Transform& t = r->transform();
    Matrix4 model = Matrix4::TRS(t.position(), t.rotation(), t.lossyScale());
    Bounds b = r->worldBounds(model);
    if (Vector3::Distance(eye, b.center) - b.extents.magnitude() > camera.cullDistance(r->gameObject().layer())) continue;
    // Only a caster whose shadow the view's square can show.
    if (!draw(view_, receivers_, model, b, Upload(*f->mesh.get()), mvp)) continue;
    ++dynamicDrawn_;
    movingFootprints_.push_back(Seen(lightView_, b));
    // The texels its depths went into (seen from the light it lies within
    // its bounding sphere), a couple to spare.
    Vector3 c = receivers_.box.viewProjection.MultiplyPoint(b.center);
    float radius = b.extents.magnitude() / receivers_.box.radius;
    auto texel = [](float ndc) { return (ndc * 0.5f + 0.5f) * static_cast<float>(kResolution); };
    // Clamped before it becomes an int: a caster far larger than the map would overflow it.
    auto clamp = [](float v) { return v > 0 ? (v < kResolution ? static_cast<int>(v) : kResolution) : 0; };
    TexelRect moved{clamp(std::floor(texel(c.x - radius)) - 2), clamp(std::floor(texel(c.y - radius)) - 2),
                    clamp(std::ceil(texel(c.x + radius)) + 2), clamp(std::ceil(texel(c.y + radius)) + 2)};
    if (moved.x1 > moved.x0 && moved.y1 > moved.y0) movedOver_.push_back(moved);
  }
  end();
  return drawn + dynamicDrawn_;
}

}  // namespace ca::gl

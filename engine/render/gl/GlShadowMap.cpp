#include "engine/render/gl/GlShadowMap.h"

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

bool CastsShadow(const MeshRenderer& r, const Material& m) {
  return r.castShadows && m.shader == Shader::Lit && !m.blends();
}
}  // namespace

GlShadowMap::GlShadowMap() {
  depth_ = std::make_unique<GlProgram>("shadow depth", WithHeader(kShadowVertex, Dialect::Desktop330, false),
                                       WithHeader(kShadowFragment, Dialect::Desktop330, true));
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kResolution, kResolution, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  // Linear filtering of a comparing sampler blends four comparisons: the first step of the soft edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (!complete) Log::Error("shadows: the graphics driver cannot draw a shadow map; the sun casts none");
  ok_ = complete && depth_->valid();
}

GlShadowMap::~GlShadowMap() {
  glDeleteFramebuffers(1, &fbo_);
  glDeleteTextures(1, &texture_);
}

int GlShadowMap::render(const Light& sun, const Camera& camera, float aspect) {
  box_ = ShadowBox::Fit(sun.transform().rotation(), camera, aspect, kDistance, kResolution);
  // Clip space -1..1 to the map's 0..1 in x, y and depth.
  Matrix4 toUnit = Matrix4::Translate({0.5f, 0.5f, 0.5f}) * Matrix4::Scale({0.5f, 0.5f, 0.5f});
  worldToMap_ = toUnit * box_.viewProjection;

  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, kResolution, kResolution);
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
  GLint mvp = depth_->uniform("uModelViewProjection");

  static const std::shared_ptr<Material> fallback = RenderAssets::LoadMaterial("Default");
  Vector3 eye = camera.transform().position();
  int drawn = 0;
  for (MeshRenderer* r : LiveList<MeshRenderer>::items()) {
    MeshFilter* f = r->filter();
    if (!f || !f->mesh || !CastsShadow(*r, r->material ? *r->material.get() : *fallback)) continue;
    const Transform& t = r->transform();
    Matrix4 model = Matrix4::TRS(t.position(), t.rotation(), t.lossyScale());
    Bounds b = r->worldBounds(model);
    float radius = b.extents.magnitude();
    if (Vector3::Distance(eye, b.center) - radius > camera.cullDistance(r->gameObject().layer)) continue;
    // Outside the square seen from the light, or beyond its far side: no shadow lands in the box.
    Vector3 c = box_.viewProjection.MultiplyPoint(b.center);
    float across = radius / box_.radius, deep = 2 * radius / (2 * box_.radius + ShadowBox::kCasterReach);
    if (std::fabs(c.x) > 1 + across || std::fabs(c.y) > 1 + across || c.z > 1 + deep) continue;
    const GlMesh* mesh = Upload(*f->mesh.get());
    if (!mesh) continue;
    Matrix4 m = box_.viewProjection * model;
    glUniformMatrix4fv(mvp, 1, GL_FALSE, m.data());
    glBindVertexArray(mesh->vao);
    glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawn;
  }
  glBindVertexArray(0);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_DEPTH_CLAMP);
  glCullFace(GL_BACK);
  glDisable(GL_CULL_FACE);
  return drawn;
}

}  // namespace ca::gl

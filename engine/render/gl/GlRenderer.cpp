#include "engine/render/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>

#include <stb_image_write.h>

#include "engine/base/LiveList.h"
#include "engine/base/Log.h"
#include "engine/math/Mathf.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/object/GameObject.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlWindow.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/GlShaders.h"

namespace ca::gl {

namespace {
const Color kDefaultAmbient{0.4f, 0.4f, 0.45f, 1};

// Frustum planes (a, b, c, d) from a view-projection matrix; inside when a·x + b·y + c·z + d >= 0.
std::array<Vector4, 6> FrustumPlanes(const Matrix4& m) {
  std::array<Vector4, 6> p;
  for (int i = 0; i < 3; ++i)
    for (int s = 0; s < 2; ++s) {
      float sign = s == 0 ? 1.0f : -1.0f;
      Vector4 v{m.at(3, 0) + sign * m.at(i, 0), m.at(3, 1) + sign * m.at(i, 1), m.at(3, 2) + sign * m.at(i, 2),
                m.at(3, 3) + sign * m.at(i, 3)};
      float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
      p[static_cast<size_t>(i * 2 + s)] = {v.x / len, v.y / len, v.z / len, v.w / len};
    }
  return p;
}

bool SphereVisible(const std::array<Vector4, 6>& planes, Vector3 c, float r) {
  for (const Vector4& p : planes)
    if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -r) return false;
  return true;
}

// The distance from `eye` to the farthest corner of the box.
float FarthestDistance(Vector3 eye, const Bounds& b) {
  auto span = [](float e, float c, float x) { return std::fabs(e - c) + x; };
  Vector3 d{span(eye.x, b.center.x, b.extents.x), span(eye.y, b.center.y, b.extents.y), span(eye.z, b.center.z, b.extents.z)};
  return d.magnitude();
}

// The distance from `eye` to the nearest point of the box (0 inside it).
float NearestDistance(Vector3 eye, const Bounds& b) {
  auto gap = [](float e, float c, float x) { return std::max(std::fabs(e - c) - x, 0.0f); };
  return Vector3{gap(eye.x, b.center.x, b.extents.x), gap(eye.y, b.center.y, b.extents.y), gap(eye.z, b.center.z, b.extents.z)}
      .magnitude();
}

// Whether the fog's distance part, e^(-density × (distance - start)), can be
// worked out per vertex for triangles of at most `edge` metres lying at least
// `nearest` away. The distance bends across a triangle: interpolated, it
// strays by up to edge² / 2(D - edge) metres, D the farther of `nearest` and
// the clear metres (nearer than those the haze is nothing either way); the
// haze by the density times that, plus the exponential's own bend. Under a
// level and a half of colour the two are alike to the eye, and the pixel
// saves its square root and exponential.
bool FogSmoothAcross(float density, float start, float nearest, float edge) {
  float d = std::max(nearest, start);
  return d > edge && density * edge * edge * (0.5f / (d - edge) + 0.5f * density) <= 1.5f / 255.0f;
}

std::unique_ptr<GlProgram> Compile(const char* name, const char* vertex, const char* fragment, const std::string& defines) {
  return std::make_unique<GlProgram>(name, WithHeader(vertex, Dialect::Desktop330, false, defines),
                                     WithHeader(fragment, Dialect::Desktop330, true, defines));
}

// A convex outline on the screen, in normalised device coordinates.
struct Outline {
  std::array<Vector2, 5> corners;
  int count = 0;
};

// The screen where a + b x + c y is not below 0: its corners on that side of
// the line and where the line crosses its edges (none when nothing is left;
// a square cut by a line keeps at most five corners).
Outline ScreenWhere(float a, float b, float c) {
  const Vector2 screen[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  Outline o;
  for (int i = 0; i < 4; ++i) {
    Vector2 p = screen[i], q = screen[(i + 1) % 4];
    float sp = a + b * p.x + c * p.y, sq = a + b * q.x + c * q.y;
    if (sp >= 0) o.corners[static_cast<size_t>(o.count++)] = p;
    if ((sp >= 0) != (sq >= 0)) o.corners[static_cast<size_t>(o.count++)] = p + (q - p) * (sp / (sp - sq));
  }
  return o;
}

Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The inverse transpose of the model's upper 3×3 for a translate-rotate-scale pose.
std::array<float, 9> NormalMatrix(Quaternion r, Vector3 s) {
  auto inv = [](float v) { return std::fabs(v) > 1e-8f ? 1.0f / v : 0.0f; };
  Vector3 axes[3] = {r * Vector3::right() * inv(s.x), r * Vector3::up() * inv(s.y), r * Vector3::forward() * inv(s.z)};
  return {axes[0].x, axes[0].y, axes[0].z, axes[1].x, axes[1].y, axes[1].z, axes[2].x, axes[2].y, axes[2].z};
}
}  // namespace

struct GlRenderer::Item {
  const GlMesh* mesh;
  const Material* material;
  Matrix4 model;
  std::array<float, 9> normal;
  float distance;
  unsigned features;  // of the mesh shader
};

GlRenderer::GlRenderer(SdlWindow& window) : window_(window) {
  GlProgram::CompileInBackground(true);
  meshProgram(kMeshLit);  // the one every scene uses, so ok() can tell
  shadowMap_ = std::make_unique<GlShadowMap>();
  glGenVertexArrays(1, &emptyVao_);
  // The cloud cover is soft heaps with no fine detail, which the full-size
  // picture alone draws as well as its mip levels would: read without them, the
  // software rasteriser works out no level a pixel and reads half the texels.
  // Where the layer is squeezed towards the horizon it has faded out.
  glGenSamplers(1, &cloudSampler_);
  glSamplerParameteri(cloudSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glSamplerParameteri(cloudSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(cloudSampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glSamplerParameteri(cloudSampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
  // Billboards are soft puffs and discs, read from their full-size picture
  // alone for the same reason: on the software rasteriser the smoke of a
  // race start costs a quarter less.
  glGenSamplers(1, &particleSampler_);
  glSamplerParameteri(particleSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glSamplerParameteri(particleSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(particleSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(particleSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleVbo_);
  glGenBuffers(1, &particleEbo_);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleEbo_);
  SetMeshVertexLayout();
  glBindVertexArray(0);
  white_ = Texture::Solid(Color::white(), 1);
  ScreenCapture::SetHandler([this](const std::filesystem::path& file, int scale) { return SaveScreenshot(file, scale); });
}

GlRenderer::~GlRenderer() {
  ScreenCapture::SetHandler(nullptr);
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteSamplers(1, &cloudSampler_);
  glDeleteTextures(1, &cloudCover_);
  glDeleteSamplers(1, &particleSampler_);
  glDeleteVertexArrays(1, &particleVao_);
  glDeleteBuffers(1, &particleVbo_);
  glDeleteBuffers(1, &particleEbo_);
  glDeleteTextures(1, &sceneColor_);
  glDeleteRenderbuffers(1, &sceneDepth_);
  glDeleteFramebuffers(1, &sceneFbo_);
}

void GlRenderer::setQuality(const RenderQuality& quality) {
  warmUpDue_ = warmUpDue_ || quality.renderScale != quality_.renderScale || quality.shadows != quality_.shadows ||
               quality.effects != quality_.effects || quality.anisotropy != quality_.anisotropy;
  quality_ = quality;
  quality_.renderScale = std::clamp(quality_.renderScale, 0.25f, 1.0f);
  SetMaxAnisotropy(quality_.anisotropy);
}

void GlRenderer::sceneUnloading(int /*sceneHandle*/) { warmUpDue_ = true; }

bool GlRenderer::ok() const { return meshPrograms_[kMeshLit] && meshPrograms_[kMeshLit]->valid(); }

GlProgram& GlRenderer::meshProgram(unsigned features) {
  std::unique_ptr<GlProgram>& p = meshPrograms_[features];
  if (!p) {
    p = Compile("mesh", kMeshVertex, kMeshFragment, MeshDefines(features));
    ++programsCompiled_;
  }
  return *p;
}

GlProgram& GlRenderer::skyProgram(unsigned features) {
  std::unique_ptr<GlProgram>& p = skyPrograms_[features];
  if (!p) {
    p = Compile("sky", kSkyVertex, kSkyFragment, SkyDefines(features));
    ++programsCompiled_;
  }
  return *p;
}

unsigned GlRenderer::placeOf(const Bounds& bounds, bool receivesShadows, float edge) const {
  unsigned place = 0;
  if (receivesShadows && shadowsOn_ && shadowMap_->reaches(bounds)) place |= kInShadowReach;
  if (fog_.on) {
    Vector3 eye = meshFrame_.eye;
    if (FarthestDistance(eye, bounds) < fog_.start)
      place |= kInClearAir;
    else if (FogSmoothAcross(fog_.density, fog_.start, NearestDistance(eye, bounds), edge))
      place |= kHazeSmooth;
  }
  return place;
}

unsigned GlRenderer::meshFeatures(const Material& m, bool lit, unsigned place) const {
  unsigned f = 0;
  // Wholly inside the clear metres round the camera, the haze is nothing: no fog program.
  if (fog_.on && !(place & kInClearAir)) f |= kMeshFog | ((place & kHazeSmooth) ? kMeshVertexFog : 0);
  // Without a texture the texture read (of white) is left out.
  if (m.mainTexture) f |= kMeshTextured | (m.worldScale > 0 ? kMeshWorldUv : 0);
  if (!lit) return f;
  f |= kMeshLit;
  // The shadow tap only where a shadow can fall: the software rasteriser
  // shades every pixel of a draw alike, whatever the shader's branches say.
  if (shadowsOn_ && (place & kInShadowReach)) f |= kMeshShadowed;
  return f;
}

uint32_t GlRenderer::drawState(unsigned features, const Material& m, bool particle) const {
  unsigned blend = !m.blends() && !particle ? 0 : m.shader == Shader::ParticleAdditive ? 1 : 2;
  unsigned offset = m.shader == Shader::VertexColorAlpha ? 1 : 0;
  unsigned reads = 0;
  if ((features & kMeshTextured) && m.mainTexture) {
    reads = Reads(*m.mainTexture.get());
    if (particle) reads &= kReadSizeBits;  // the sampler decides the rest
  }
  static_assert(kMeshFeatureCombinations <= 64);
  return features | blend << 6 | offset << 8 | (particle ? 1u : 0u) << 9 | (offscreen_ ? 1u : 0u) << 10 | reads << 11;
}

void GlRenderer::useMeshProgram(unsigned features) {
  GlProgram& p = meshProgram(features);
  glUseProgram(p.id());
  if (programFrame_[features] == frame_) return;
  // A program gets the frame's values the first time it draws in the frame.
  programFrame_[features] = frame_;
  const MeshFrame& m = meshFrame_;
  glUniformMatrix4fv(p.uniform("uViewProjection"), 1, GL_FALSE, m.viewProjection.data());
  glUniform1i(p.uniform("uTexture"), 0);
  glUniform1i(p.uniform("uShadowMap"), 1);
  glUniformMatrix4fv(p.uniform("uWorldToShadow"), 1, GL_FALSE, m.worldToShadow.data());
  glUniform2f(p.uniform("uViewScale"), m.mapToView.scale.x, m.mapToView.scale.y);
  glUniform2f(p.uniform("uViewOffset"), m.mapToView.offset.x, m.mapToView.offset.y);
  glUniform3f(p.uniform("uLightDirection"), m.lightDirection.x, m.lightDirection.y, m.lightDirection.z);
  glUniform3f(p.uniform("uLightColor"), m.light.r, m.light.g, m.light.b);
  glUniform3f(p.uniform("uAmbient"), m.ambient.r, m.ambient.g, m.ambient.b);
  glUniform3f(p.uniform("uEye"), m.eye.x, m.eye.y, m.eye.z);
  setFog(p);
}

void GlRenderer::setProfiling(bool on) {
  profiling_ = on;
  profile_ = {};
}

void GlRenderer::endPart(double& part) {
  if (!profiling_) return;
  glFinish();
  auto now = std::chrono::steady_clock::now();
  part += std::chrono::duration<double>(now - partStart_).count();
  partStart_ = now;
}

void GlRenderer::render() {
  if (profiling_) {
    glFinish();
    partStart_ = std::chrono::steady_clock::now();
    ++profile_.frames;
  }
  window_.drawableSize(Screen::width, Screen::height);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  drawFrame(Screen::width, Screen::height);
  window_.swap();
  endPart(profile_.swapSeconds);
}

namespace {
// Gives `fbo` a colour and a depth-stencil buffer of the size (the renderbuffers
// `rb` already exist) and binds it for drawing.
void BindColourAndDepthTarget(GLuint fbo, const GLuint rb[2], int width, int height) {
  glBindRenderbuffer(GL_RENDERBUFFER, rb[0]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, rb[1]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb[0]);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rb[1]);
}
}  // namespace

bool GlRenderer::bindSceneTarget(int width, int height) {
  if (sceneFbo_ && width == sceneTargetWidth_ && height == sceneTargetHeight_) {
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    return true;
  }
  if (!upscaleProgram_) {
    upscaleProgram_ = Compile("upscale", kUpscaleVertex, kUpscaleFragment, "");
    ++programsCompiled_;
  }
  if (!sceneFbo_) {
    glGenFramebuffers(1, &sceneFbo_);
    glGenTextures(1, &sceneColor_);
    glGenRenderbuffers(1, &sceneDepth_);
  }
  // One level, clamped. The upscale reads between four texels, except on a
  // software rasteriser, where that read costs the processor twice the
  // nearest texel's (about 3 ms a frame on two cores at 1280 x 720).
  static const bool software = SoftwareRasteriser();
  GLint filter = software ? GL_NEAREST : GL_LINEAR;
  glBindTexture(GL_TEXTURE_2D, sceneColor_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
  if (!upscaleProgram_->valid() || glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("render scale: the graphics driver cannot draw offscreen; the view is drawn at full size");
    sceneTargetWidth_ = sceneTargetHeight_ = -1;
    return false;
  }
  sceneTargetWidth_ = width;
  sceneTargetHeight_ = height;
  return true;
}

void GlRenderer::upscale(GLuint target, int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glUseProgram(upscaleProgram_->id());
  glUniform1i(upscaleProgram_->uniform("uScene"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sceneColor_);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

void GlRenderer::drawFrame(int width, int height) {
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  stats_ = {};
  // The 3D view at a fraction of the size, scaled up into the target; the overlays at full size.
  int sw = std::max(1, static_cast<int>(std::lround(width * quality_.renderScale)));
  int sh = std::max(1, static_cast<int>(std::lround(height * quality_.renderScale)));
  bool scaled = (sw != width || sh != height) && sceneTargetWidth_ != -1 && bindSceneTarget(sw, sh);
  if (!scaled) sw = width, sh = height;
  offscreen_ = scaled || target != 0;
  stats_.sceneWidth = sw;
  stats_.sceneHeight = sh;
  glViewport(0, 0, sw, sh);
  Camera* camera = Camera::main();
  Color bg = camera ? camera->backgroundColor : Color::black();
  if (auto haze = HazeBelowHorizon(RenderSettings::active(), quality_.effects); haze && camera) bg = *haze;  // see drawSky
  if (camera && ok() && warmUpDue_) warmUp(*camera, sw, sh);
  glClearColor(bg.r, bg.g, bg.b, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (camera && ok()) drawScene(*camera, sw, sh);
  if (scaled) upscale(static_cast<GLuint>(target), width, height);
  glViewport(0, 0, width, height);
  endPart(profile_.sceneSeconds);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  for (RenderOverlay* o : overlays_) o->paint(width, height);
  endPart(profile_.overlaySeconds);
}

void GlRenderer::setBlend(const Material& m) {
  if (!m.blends()) {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    return;
  }
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  if (m.shader == Shader::ParticleAdditive)
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  else
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GlRenderer::useMaterial(GlProgram& program, const Material& m) {
  glUniform4f(program.uniform("uColor"), m.color.r, m.color.g, m.color.b, m.color.a);
  glUniform1f(program.uniform("uWorldScale"), m.worldScale);
  glUniform4f(program.uniform("uTextureScaleOffset"), m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
              m.mainTextureOffset.y);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, Upload(m.mainTexture ? *m.mainTexture.get() : *white_));
  setBlend(m);
  // Marks lie on the ground: pull them towards the camera so they win the depth test.
  if (m.shader == Shader::VertexColorAlpha) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -1);
  } else {
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
}

GlRenderer::Fog GlRenderer::FogOf(const RenderSettings* settings, bool effects) {
  Fog f;
  f.on = settings && settings->fog && effects;
  if (!f.on) return f;
  f.density = settings->fogDensity;
  f.heightFalloff = settings->fogHeightFalloff;
  f.most = std::clamp(settings->fogMax, 0.0f, 1.0f);
  f.start = settings->fogStartDistance;
  f.color = settings->fogColor;
  return f;
}

std::optional<Color> GlRenderer::HazeBelowHorizon(const RenderSettings* settings, bool effects) {
  const Material* sky = settings && settings->skybox ? settings->skybox.get() : nullptr;
  Fog fog = FogOf(settings, effects);
  if (!sky || sky->shader != Shader::Sky || sky->mainTexture || !fog.on) return std::nullopt;
  // The gradient runs from the horizon's colour to the ground's and shows
  // through the haze by 1 - most: taken at its middle, it is off by at most
  // half that, which must stay under a level of colour.
  const Color& h = sky->horizonColor;
  const Color& g = sky->groundColor;
  float spread = std::max({std::fabs(g.r - h.r), std::fabs(g.g - h.g), std::fabs(g.b - h.b)});
  if ((1 - fog.most) * spread * 0.5f > 1.0f / 255.0f) return std::nullopt;
  return Mix(Mix(h, g, 0.5f), fog.color, fog.most);
}

void GlRenderer::setFog(GlProgram& program) {
  glUniform3f(program.uniform("uFog"), fog_.density, fog_.heightFalloff, fog_.most);
  glUniform3f(program.uniform("uFogColor"), fog_.color.r, fog_.color.g, fog_.color.b);
  glUniform1f(program.uniform("uFogStart"), fog_.start);
}

unsigned GlRenderer::skyFeatures(const Material& sky) const {
  return (sky.mainTexture ? kSkyTexture : 0) | (sky.cloudTexture && quality_.effects ? kSkyClouds : 0) | (fog_.on ? kSkyFog : 0);
}

void GlRenderer::drawSky(const Material& sky, const Camera& camera, float aspect) {
  unsigned features = skyFeatures(sky);
  bool clouds = features & kSkyClouds;
  GlProgram& program = skyProgram(features);
  if (!program.valid()) return;
  glUseProgram(program.id());
  setFog(program);
  const Transform& t = camera.transform();
  Vector3 f = t.forward(), r = t.right(), u = t.up();
  float tanY = std::tan(camera.fieldOfView * Mathf::Deg2Rad * 0.5f);
  glUniform3f(program.uniform("uForward"), f.x, f.y, f.z);
  glUniform3f(program.uniform("uRight"), r.x, r.y, r.z);
  glUniform3f(program.uniform("uUp"), u.x, u.y, u.z);
  glUniform2f(program.uniform("uTanHalf"), tanY * aspect, tanY);
  auto color = [&](const char* name, Color c) { glUniform4f(program.uniform(name), c.r, c.g, c.b, c.a); };
  color("uTop", sky.color);
  color("uHorizon", sky.horizonColor);
  color("uGround", sky.groundColor);
  glUniform1i(program.uniform("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, Upload(sky.mainTexture ? *sky.mainTexture.get() : *white_));
  glUniform1i(program.uniform("uClouds"), 1);
  glUniform1f(program.uniform("uCloudScale"), sky.cloudScale);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, clouds ? cloudCover(sky.cloudTexture) : Upload(*white_));
  glBindSampler(1, cloudSampler_);
  glActiveTexture(GL_TEXTURE0);
  // At the far plane, after the opaque meshes: only the pixels they left bare are shaded.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  // Where the sky below the horizon is the flat haze the frame was cleared to,
  // only the screen above the horizon (a straight line on it) is drawn: the
  // software rasteriser would test the depth of every pixel the ground covers.
  // Above the horizon the unnormalised direction's height is not below 0.
  Outline outline = HazeBelowHorizon(RenderSettings::active(), quality_.effects)
                        ? ScreenWhere(f.y, r.y * tanY * aspect, u.y * tanY)
                        : ScreenWhere(1, 0, 0);
  float corners[10];
  for (int i = 0; i < outline.count; ++i) {
    corners[i * 2] = outline.corners[static_cast<size_t>(i)].x;
    corners[i * 2 + 1] = outline.corners[static_cast<size_t>(i)].y;
  }
  glUniform2fv(program.uniform("uCorners"), outline.count, corners);
  glBindVertexArray(emptyVao_);
  if (outline.count >= 3) glDrawArrays(GL_TRIANGLE_FAN, 0, outline.count);
  glBindSampler(1, 0);  // unit 1 is the shadow map's, with its own comparison
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

GLuint GlRenderer::cloudCover(const Asset<Texture>& clouds) {
  const Texture& picture = *clouds.get();
  if (cloudCover_ && cloudCoverPicture_.lock() == clouds.shared() && cloudCoverVersion_ == picture.version()) return cloudCover_;
  cloudCoverPicture_ = clouds.shared();
  cloudCoverVersion_ = picture.version();
  std::vector<uint8_t> red(picture.pixels().size() / 4);
  for (size_t i = 0; i < red.size(); ++i) red[i] = picture.pixels()[i * 4];
  if (!cloudCover_) glGenTextures(1, &cloudCover_);
  glBindTexture(GL_TEXTURE_2D, cloudCover_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // rows of any width
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, picture.width(), picture.height(), 0, GL_RED, GL_UNSIGNED_BYTE, red.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);  // read through cloudSampler_, one level
  return cloudCover_;
}

bool GlRenderer::shadowsWanted() const {
  Light* sun = Light::sun();
  return sun && sun->shadows != LightShadows::None && quality_.shadows && shadowMap_->ok();
}

void GlRenderer::warmUp(const Camera& camera, int width, int height) {
  warmUpDue_ = false;
  auto started = std::chrono::steady_clock::now();
  int compiledBefore = programsCompiled_;
  RenderSettings* settings = RenderSettings::active();
  fog_ = FogOf(settings, quality_.effects);
  shadowsOn_ = shadowsWanted();
  // Each program a material can take, wherever its pieces lie.
  struct Use {
    unsigned features;
    const Material* material;
    bool particle;
    uint32_t state = 0;
    auto operator<=>(const Use&) const = default;
  };
  std::vector<Use> uses;
  std::unordered_set<const Material*> seen;
  auto add = [&](const Material& m, bool lit, bool receivesShadows) {
    seen.insert(&m);
    for (unsigned place = 0; place < kPlaces; ++place)
      if (receivesShadows || !(place & kInShadowReach)) uses.push_back({meshFeatures(m, lit, place), &m, false});
  };
  auto addParticle = [&](const Material& m) {
    seen.insert(&m);
    uses.push_back({meshFeatures(m, false, kParticlePlace), &m, true});
  };
  static const std::shared_ptr<Material> fallback = RenderAssets::LoadMaterial("Default");
  for (MeshRenderer* r : GameObject::FindObjectsOfType<MeshRenderer>(true)) {
    const Material& m = r->material ? *r->material.get() : *fallback;
    add(m, m.shader == Shader::Lit, r->receiveShadows);
  }
  static const std::shared_ptr<Material> particleFallback = RenderAssets::LoadMaterial("Particle");
  for (ParticleSystem* s : GameObject::FindObjectsOfType<ParticleSystem>(true))
    addParticle(s->material ? *s->material.get() : *particleFallback);
  for (const StaticBatches::Batch& b : batches_.current()) add(*b.material, b.material->shader == Shader::Lit, b.receiveShadows);
  // What the scene's behaviours hold to put on a piece later (a checkpoint
  // turning green, say), wherever that piece may lie.
  const std::vector<std::shared_ptr<Material>> live = RenderAssets::LiveMaterials();
  for (const std::shared_ptr<Material>& m : live) {
    if (seen.contains(m.get()) || m->shader == Shader::Sky) continue;
    if (m->shader == Shader::Particle || m->shader == Shader::ParticleAdditive)
      addParticle(*m);
    else
      add(*m, m->shader == Shader::Lit, true);
  }
  std::sort(uses.begin(), uses.end());
  uses.erase(std::unique(uses.begin(), uses.end()), uses.end());
  // Every program is started before the first is drawn with: where the
  // driver compiles in the background, they compile together.
  for (const Use& u : uses) meshProgram(u.features);
  const Material* sky = settings && settings->skybox && settings->skybox->shader == Shader::Sky ? settings->skybox.get() : nullptr;
  if (sky) skyProgram(skyFeatures(*sky));
  // One draw for each state the driver builds code for (its textures are
  // uploaded as their state is asked); states drawn before (an earlier scene) are not drawn again.
  const size_t asked = uses.size();
  for (Use& u : uses) u.state = drawState(u.features, *u.material, u.particle);
  std::erase_if(uses, [&](const Use& u) { return statesDrawn_.contains(u.state); });
  std::sort(uses.begin(), uses.end(), [](const Use& a, const Use& b) { return a.state < b.state; });
  uses.erase(std::unique(uses.begin(), uses.end(), [](const Use& a, const Use& b) { return a.state == b.state; }), uses.end());

  // One triangle over the whole view, cut to a pixel; the frame's clear follows.
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 1, 1);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowMap_->map().texture);
  glActiveTexture(GL_TEXTURE0);
  const float cover[3][kFloatsPerVertex] = {{-1, -1, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1},
                                            {3, -1, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1},
                                            {-1, 3, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1}};
  const GLuint corners[3] = {0, 1, 2};
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof cover, cover, GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof corners, corners, GL_STREAM_DRAW);
  const Matrix4 identity;
  const std::array<float, 9> normal{1, 0, 0, 0, 1, 0, 0, 0, 1};
  programFrame_.fill(~uint64_t{0});  // each program takes its values here, and again in the frame
  for (const Use& u : uses) {
    GlProgram& p = meshProgram(u.features);
    if (!p.valid()) continue;
    useMeshProgram(u.features);
    useMaterial(p, *u.material);
    if (u.particle && !u.material->blends()) setBlend(*particleFallback);
    glBindSampler(0, u.particle ? particleSampler_ : 0);  // the driver's code depends on how the texture is read
    glUniformMatrix4fv(p.uniform("uViewProjection"), 1, GL_FALSE, identity.data());
    glUniformMatrix4fv(p.uniform("uModel"), 1, GL_FALSE, identity.data());
    glUniformMatrix3fv(p.uniform("uNormalMatrix"), 1, GL_FALSE, normal.data());
    glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
    statesDrawn_.insert(u.state);
  }
  glBindSampler(0, 0);
  glBindVertexArray(0);
  if (sky) drawSky(*sky, camera, height > 0 ? static_cast<float>(width) / height : 1.0f);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  Log::Info("render: " + std::to_string(uses.size()) + " driver states drawn ahead of play for " + std::to_string(asked) +
            " program and material uses (" + std::to_string(programsCompiled_ - compiledBefore) + " programs compiled, " +
            std::to_string(std::lround(ms)) + " ms)");
}

void GlRenderer::drawScene(const Camera& camera, int width, int height) {
  float aspect = height > 0 ? static_cast<float>(width) / height : 1.0f;
  Matrix4 viewProjection = camera.projectionMatrix(aspect) * camera.worldToCameraMatrix();
  Light* sun = Light::sun();
  bool shadows = shadowsWanted();
  const std::vector<StaticBatches::Batch>& batches = batches_.current();
  if (shadows) {
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    endPart(profile_.sceneSeconds);  // the clear
    stats_.shadowCasters = shadowMap_->render(*sun, camera, aspect, batches, batches_.generation());
    stats_.staticShadowsDrawn = shadowMap_->staticDrawnLastTime();
    stats_.dynamicShadowCasters = shadowMap_->dynamicDrawnLastTime();
    endPart(profile_.shadowSeconds);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, width, height);
  }
  RenderSettings* settings = RenderSettings::active();

  // The frame's values, given to each mesh program as it first draws.
  ++frame_;
  fog_ = FogOf(settings, quality_.effects);
  shadowsOn_ = shadows;
  MeshFrame& frame = meshFrame_;
  frame.viewProjection = viewProjection;
  if (shadows) {
    frame.worldToShadow = shadowMap_->map().worldToMap;
    frame.mapToView = shadowMap_->mapToView();
  }
  frame.lightDirection = sun ? sun->transform().forward() : Vector3::down();
  frame.light = sun ? Color{sun->color.r * sun->intensity, sun->color.g * sun->intensity, sun->color.b * sun->intensity}
                    : Color::black();
  frame.ambient = settings ? settings->ambientLight : kDefaultAmbient;
  frame.eye = camera.transform().position();

  static const std::shared_ptr<Material> fallback = RenderAssets::LoadMaterial("Default");
  Vector3 eye = frame.eye;
  auto planes = FrustumPlanes(viewProjection);
  occlusion_.prepare(camera, aspect);
  // Marks are pulled towards the eye by their depth offset, so they are never taken as hidden.
  auto occluded = [&](const Bounds& bounds, const Material& m) {
    if (m.shader == Shader::VertexColorAlpha || !occlusion_.hidden(bounds)) return false;
    ++stats_.occluded;
    return true;
  };
  opaque_.clear();
  blended_.clear();
  const std::array<float, 9> identityNormal{1, 0, 0, 0, 1, 0, 0, 0, 1};
  // `edge`: the longest edge of the mesh's triangles in the world.
  auto add = [&](const GlMesh* mesh, const Material* material, const Matrix4& model, const std::array<float, 9>& normal,
                 float distance, const Bounds& bounds, bool receivesShadows, float edge) {
    Item item{mesh, material, model, normal, distance,
              meshFeatures(*material, material->shader == Shader::Lit, placeOf(bounds, receivesShadows, edge))};
    if (item.features & kMeshVertexFog) ++stats_.vertexFog;
    (material->blends() ? blended_ : opaque_).push_back(item);
  };
  for (const StaticBatches::Batch& b : batches) {
    float radius = b.bounds.extents.magnitude();
    float distance = Vector3::Distance(eye, b.bounds.center);
    if (distance - radius > camera.cullDistance(b.layer) || !SphereVisible(planes, b.bounds.center, radius)) {
      ++stats_.culled;
      continue;
    }
    if (occluded(b.bounds, *b.material)) continue;
    const GlMesh* mesh = Upload(*b.mesh);
    if (!mesh) continue;
    add(mesh, b.material.get(), Matrix4::identity(), identityNormal, std::max(distance - radius, 0.0f), b.bounds, b.receiveShadows,
        mesh->longestEdge);
    ++stats_.batches;
  }
  for (MeshRenderer* r : LiveList<MeshRenderer>::items()) {
    MeshFilter* f = r->filter();
    if (!f || !f->mesh || r->isStatic) continue;
    const Transform& t = r->transform();
    Quaternion rotation = t.rotation();
    Vector3 scale = t.lossyScale();
    Matrix4 model = Matrix4::TRS(t.position(), rotation, scale);
    Bounds b = r->worldBounds(model);
    float radius = b.extents.magnitude();
    float distance = Vector3::Distance(eye, b.center);
    if (distance - radius > camera.cullDistance(r->gameObject().layer()) || !SphereVisible(planes, b.center, radius)) {
      ++stats_.culled;
      continue;
    }
    const Material* material = r->material ? r->material.get() : fallback.get();
    if (occluded(b, *material)) continue;
    const GlMesh* mesh = Upload(*f->mesh.get());
    if (!mesh) continue;
    add(mesh, material, model, NormalMatrix(rotation, scale), distance, b,
        r->receiveShadows, mesh->longestEdge * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)}));
  }
  // By program, then material, and near to far within one, so hidden pixels are rejected by depth before they are shaded.
  std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
    if (a.features != b.features) return a.features < b.features;
    return a.material != b.material ? a.material < b.material : a.distance < b.distance;
  });
  std::sort(blended_.begin(), blended_.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });

  auto bindShadowMap = [&] {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap_->map().texture);
    glActiveTexture(GL_TEXTURE0);
  };
  bindShadowMap();

  // Scene meshes are wound clockwise seen from the front; the view's mirror keeps that on screen.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  unsigned program = kMeshFeatureCombinations;  // none yet
  const Material* current = nullptr;
  auto draw = [&](const Item& it) {
    GlProgram& p = meshProgram(it.features);
    if (!p.valid()) return;
    if (it.features != program) {
      program = it.features;
      useMeshProgram(program);
      current = nullptr;
    }
    if (it.material != current) {
      current = it.material;
      useMaterial(p, *current);
      statesDrawn_.insert(drawState(program, *current, false));
    }
    glUniformMatrix4fv(p.uniform("uModel"), 1, GL_FALSE, it.model.data());
    glUniformMatrix3fv(p.uniform("uNormalMatrix"), 1, GL_FALSE, it.normal.data());
    glBindVertexArray(it.mesh->vao);
    glDrawElements(GL_TRIANGLES, it.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawn;
    stats_.shadowed += (it.features & kMeshShadowed) ? 1 : 0;
  };
  for (const Item& it : opaque_) draw(it);
  if (settings && settings->skybox && settings->skybox->shader == Shader::Sky) {
    drawSky(*settings->skybox.get(), camera, aspect);
    bindShadowMap();
    program = kMeshFeatureCombinations;
  }
  for (const Item& it : blended_) draw(it);
  drawParticles(camera);
  glBindVertexArray(0);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

void GlRenderer::drawParticles(const Camera& camera) {
  static const std::shared_ptr<Material> fallback = RenderAssets::LoadMaterial("Particle");
  const Transform& ct = camera.transform();
  Vector3 right = ct.right(), up = ct.up(), eye = ct.position();
  std::vector<ParticleSystem*> systems;
  for (ParticleSystem* s : LiveList<ParticleSystem>::items())
    if (s->particleCount() > 0) systems.push_back(s);
  std::sort(systems.begin(), systems.end(), [&](ParticleSystem* a, ParticleSystem* b) {
    return Vector3::Distance(eye, a->transform().position()) > Vector3::Distance(eye, b->transform().position());
  });
  glDisable(GL_CULL_FACE);
  glBindSampler(0, particleSampler_);
  Matrix4 identity;
  const std::array<float, 9> normal{1, 0, 0, 0, 1, 0, 0, 0, 1};
  float tanHalf = std::tan(camera.fieldOfView * Mathf::Deg2Rad * 0.5f);
  for (ParticleSystem* s : systems) {
    particleVertices_.clear();
    particleIndices_.clear();
    const Material& m = s->material ? *s->material.get() : *fallback;
    // A picture clear round a disc (the soft puff) goes on an octagon round
    // it: the square's corners would be blended for nothing, on the processor
    // on a software rasteriser.
    float cut = m.mainTexture ? CornerCut(*m.mainTexture.get()) : 0;
    float keep = 1 - cut;
    const Vector2 octagon[8] = {{-1, -keep}, {-1, keep}, {-keep, 1}, {keep, 1}, {1, keep}, {1, -keep}, {keep, -1}, {-keep, -1}};
    const Vector2 square[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    const Vector2* outline = cut > 0 ? octagon : square;
    const GLuint corners = cut > 0 ? 8 : 4;
    for (const auto& p : s->particles()) {
      // At most maxParticleSize of the view's height: smoke drifting past the
      // lens would otherwise cover the screen many times over.
      float most = s->maxParticleSize * Vector3::Dot(p.position - eye, ct.forward()) * tanHalf;
      float half = std::min(s->sizeOf(p) * 0.5f, most);
      if (half <= 0) continue;  // behind the eye
      Color c = s->colorOf(p);
      Vector3 ax = right * half, ay = up * half;
      if (s->stretch > 0) {
        // Along the motion as seen by the camera, as long as the distance covered in `stretch` seconds.
        Vector3 v = p.velocity - ct.forward() * Vector3::Dot(p.velocity, ct.forward());
        if (v.magnitude() > 1e-4f) {
          ay = v.normalized() * (half + p.velocity.magnitude() * s->stretch * 0.5f);
          ax = Vector3::Cross(ay.normalized(), ct.forward()).normalized() * half;
        }
      }
      // The picture's corner (0, 0) at -ax - ay, (1, 1) at +ax + ay.
      auto base = static_cast<GLuint>(particleVertices_.size() / kFloatsPerVertex);
      for (GLuint i = 0; i < corners; ++i) {
        Vector2 o = outline[i];
        Vector3 at = p.position + ax * o.x + ay * o.y;
        particleVertices_.insert(particleVertices_.end(),
                                 {at.x, at.y, at.z, 0, 1, 0, (o.x + 1) * 0.5f, (o.y + 1) * 0.5f, c.r, c.g, c.b, c.a});
      }
      for (GLuint i = 1; i + 1 < corners; ++i) particleIndices_.insert(particleIndices_.end(), {base, base + i, base + i + 1});
    }
    stats_.particles += s->particleCount();
    unsigned features = meshFeatures(m, false, kParticlePlace);
    GlProgram& program = meshProgram(features);
    if (!program.valid()) continue;
    useMeshProgram(features);
    useMaterial(program, m);
    if (!m.blends()) setBlend(*fallback);  // billboards always blend at their edges
    statesDrawn_.insert(drawState(features, m, true));
    glUniformMatrix4fv(program.uniform("uModel"), 1, GL_FALSE, identity.data());
    glUniformMatrix3fv(program.uniform("uNormalMatrix"), 1, GL_FALSE, normal.data());
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVertices_.size() * sizeof(float)), particleVertices_.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleIndices_.size() * sizeof(GLuint)), particleIndices_.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(particleIndices_.size()), GL_UNSIGNED_INT, nullptr);
  }
  glBindSampler(0, 0);
}

GlRenderer::Picture GlRenderer::Capture(int scale) {
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
  int w = Screen::width * scale, h = Screen::height * scale;
  if (w > maxSize || h > maxSize || w <= 0 || h <= 0) {
    Log::Error("screenshot of " + std::to_string(w) + " x " + std::to_string(h) +
               " pixels is more than the graphics driver draws (" + std::to_string(maxSize) + ")");
    return {};
  }
  GLuint fbo = 0, rb[2] = {0, 0};
  glGenFramebuffers(1, &fbo);
  glGenRenderbuffers(2, rb);
  BindColourAndDepthTarget(fbo, rb, w, h);
  Picture p;
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
    drawFrame(w, h);
    std::vector<uint8_t> bottomUp(static_cast<size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL reads the bottom row first; pictures start at the top. They are opaque.
    size_t row = static_cast<size_t>(w) * 4;
    p = {w, h, std::vector<uint8_t>(bottomUp.size())};
    for (int y = 0; y < h; ++y) std::copy_n(bottomUp.data() + row * (h - 1 - y), row, p.rgba.data() + row * y);
    for (size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
  } else {
    Log::Error("screenshot: the graphics driver cannot draw offscreen");
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteRenderbuffers(2, rb);
  glDeleteFramebuffers(1, &fbo);
  return p;
}

bool GlRenderer::SaveScreenshot(const std::filesystem::path& file, int scale) {
  Picture p = Capture(scale);
  if (p.rgba.empty()) return false;
  if (!stbi_write_png(file.string().c_str(), p.width, p.height, 4, p.rgba.data(), p.width * 4)) {
    Log::Error("screenshot \"" + file.string() + "\" cannot be written");
    return false;
  }
  Log::Info("screenshot saved to \"" + file.string() + "\" (" + std::to_string(p.width) + " x " + std::to_string(p.height) + ")");
  return true;
}

}  // namespace ca::gl

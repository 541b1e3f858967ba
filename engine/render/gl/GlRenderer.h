#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include <epoxy/gl.h>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/object/Asset.h"
#include "engine/render/Matrix4.h"
#include "engine/render/OcclusionCulling.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/Renderer.h"
#include "engine/render/StaticBatches.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlShaders.h"
#include "engine/render/gl/GlShadowMap.h"

namespace ca {
class Camera;
class Material;
class RenderSettings;
class SdlWindow;
}  // namespace ca

namespace ca::gl {

// Draws the scene through OpenGL 3.3 core: the sun's shadow map, the sky, the
// live mesh renderers seen by the drawing camera (culled by frustum,
// per-layer distance and occluders), the particles, then the overlays; shows the frame and
// takes screenshots.
class GlRenderer final : public Renderer {
 public:
  // The window's context must be current.
  explicit GlRenderer(SdlWindow& window);
  ~GlRenderer() override;

  bool ok() const;
  void render() override;
  // Draws the current state into an offscreen picture `scale` times the
  // screen size and writes it as PNG.
  bool SaveScreenshot(const std::filesystem::path& file, int scale);
  // The same picture as RGBA rows, top row first; empty (and logged) when it cannot be drawn.
  struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
  };
  Picture Capture(int scale);
  // Scene and overlays into the bound framebuffer.
  void drawFrame(int width, int height);

  void setQuality(const RenderQuality& quality);
  const RenderQuality& quality() const { return quality_; }
  void sceneUnloading(int sceneHandle) override;

  // Shader programs compiled so far; after a scene's first frame it grows
  // only for what the scene made later (see warmUp).
  int programsCompiled() const { return programsCompiled_; }
  // Program and material states drawn with so far, as far as the code the
  // driver generates for a draw goes (see drawState); after a scene's first
  // frame it grows only for what the scene made later (see warmUp).
  int statesDrawn() const { return static_cast<int>(statesDrawn_.size()); }

  struct Stats {
    int drawn = 0;   // mesh renderers drawn
    int culled = 0;  // mesh renderers out of view or beyond their layer's distance
    int occluded = 0;  // mesh renderers wholly behind an occluder
    int particles = 0;
    int shadowCasters = 0;  // mesh renderers drawn into the shadow map
    int batches = 0;        // merged static meshes drawn (each counts once in `drawn`)
    bool staticShadowsDrawn = false;  // the static casters' shadow map was drawn this frame
    int dynamicShadowCasters = 0;     // moving casters drawn into the shadow map
    int shadowed = 0;                 // draws that took the shadow tap
    int vertexFog = 0;                // draws that took the fog's distance per vertex
    int sceneWidth = 0, sceneHeight = 0;  // pixels of the 3D view
  };
  const Stats& stats() const { return stats_; }

  // Where the frames' time went since profiling was switched on: each part is
  // finished (glFinish) before the next starts, which costs a little overlap.
  struct Profile {
    int frames = 0;
    double shadowSeconds = 0, sceneSeconds = 0, overlaySeconds = 0, swapSeconds = 0;
  };
  void setProfiling(bool on);
  const Profile& profile() const { return profile_; }

 private:
  struct Item;
  // The frame's values every mesh program takes.
  struct MeshFrame {
    Matrix4 viewProjection, worldToShadow;
    GlShadowMap::Rescale mapToView;
    Vector3 lightDirection, eye;
    Color light, ambient;
  };
  struct Fog {
    bool on = false;
    float density = 0, heightFalloff = 0, most = 0, start = 0;
    Color color = Color::white();
  };
  static Fog FogOf(const RenderSettings* settings, bool effects);
  // The sky's colour below the horizon where the haze leaves it flat to a
  // level of colour (the frame is cleared to it); nothing where the sky
  // below the horizon must be drawn.
  static std::optional<Color> HazeBelowHorizon(const RenderSettings* settings, bool effects);
  // Made on first use (a failure is logged once and the program stays
  // invalid); a program made is compiling until first used (see GlProgram).
  GlProgram& meshProgram(unsigned features);
  GlProgram& skyProgram(unsigned features);
  // Whether this frame's surfaces can take the sun's shadow.
  bool shadowsWanted() const;
  // Draws every program and material state the scene's renderers and
  // particles (switched off ones too: templates its behaviours copy in play),
  // the materials its behaviours hold and its sky can draw with, once, into
  // one pixel of the bound target before it is cleared: the programs compile
  // and the driver builds its code for each state while the scene loads,
  // not when a piece first comes near, leaves the haze, takes a shadow or is
  // made in play. Uses of one driver state (see drawState) draw once.
  void warmUp(const Camera& camera, int width, int height);
  // Where a piece lies this frame, as far as its mesh program goes (bits of `place`).
  static constexpr unsigned kInShadowReach = 1;  // it takes shadows and one can fall on it
  static constexpr unsigned kInClearAir = 2;     // wholly within the haze's clear metres round the eye
  static constexpr unsigned kHazeSmooth = 4;     // the haze bends so little across its triangles that it goes per vertex
  static constexpr unsigned kPlaces = 8;
  // Billboards, soft and see-through, take the haze per vertex (as small pieces far out do) and no shadow.
  static constexpr unsigned kParticlePlace = kHazeSmooth;
  // Where a piece of these world bounds lies; `edge`: the longest edge of its triangles in the world.
  unsigned placeOf(const Bounds& bounds, bool receivesShadows, float edge) const;
  // The mesh program a draw takes: the one choice, which drawScene makes for
  // each piece where it lies and warmUp for every place a material can be in.
  unsigned meshFeatures(const Material& m, bool lit, unsigned place) const;
  // What the driver builds its code for when the mesh program `features`
  // draws with material `m`: the program, the blend, the depth offset, how
  // the texture is read (billboards through particleSampler_) and whether
  // the target is the window's or one of ours (their pixels are laid out
  // apart). Materials that differ only in colours or in which picture they
  // show share one. Asking uploads the texture.
  uint32_t drawState(unsigned features, const Material& m, bool particle) const;
  // Binds a valid mesh program, giving it the frame's values the first time in a frame.
  void useMeshProgram(unsigned features);
  void drawScene(const Camera& camera, int width, int height);
  // The sky program's switches, for drawSky and the warm-up.
  unsigned skyFeatures(const Material& sky) const;
  void drawSky(const Material& sky, const Camera& camera, float aspect);
  // The red channel of the sky's cloud picture, the cover the sky reads,
  // as a one-channel texture: each read fetches a quarter of the bytes.
  // Made again when the picture or its pixels change.
  GLuint cloudCover(const Asset<Texture>& clouds);
  // The scaled-down target of the 3D view, made or resized as needed; false when the driver cannot.
  bool bindSceneTarget(int width, int height);
  // Scales the scaled-down view up over all of `target`'s `width` × `height` pixels.
  void upscale(GLuint target, int width, int height);
  void setFog(GlProgram& program);
  void useMaterial(GlProgram& program, const Material& m);
  void drawParticles(const Camera& camera);
  void setBlend(const Material& m);
  // When profiling: finishes the drawing so far and adds its time to `part`.
  void endPart(double& part);

  SdlWindow& window_;
  std::array<std::unique_ptr<GlProgram>, kMeshFeatureCombinations> meshPrograms_;
  std::array<uint64_t, kMeshFeatureCombinations> programFrame_{};  // the frame each program last took its values
  std::array<std::unique_ptr<GlProgram>, kSkyFeatureCombinations> skyPrograms_;
  uint64_t frame_ = 0;
  MeshFrame meshFrame_;
  Fog fog_;
  bool shadowsOn_ = false;  // this frame
  bool offscreen_ = false;  // this frame's 3D view is drawn into a framebuffer of ours
  bool warmUpDue_ = true;   // a scene was loaded or the quality changed
  int programsCompiled_ = 0;
  std::unordered_set<uint32_t> statesDrawn_;
  std::unique_ptr<GlShadowMap> shadowMap_;
  GLuint emptyVao_ = 0;
  GLuint cloudSampler_ = 0;     // the clouds' reads: one level, tiling
  GLuint cloudCover_ = 0;
  std::weak_ptr<Texture> cloudCoverPicture_;  // what cloudCover_ was made from, and its version
  uint64_t cloudCoverVersion_ = 0;
  GLuint particleSampler_ = 0;  // the billboards' reads: one level, clamped
  GLuint particleVao_ = 0, particleVbo_ = 0, particleEbo_ = 0;
  std::shared_ptr<Texture> white_;
  std::vector<Item> opaque_, blended_;
  std::vector<float> particleVertices_;
  std::vector<GLuint> particleIndices_;
  Stats stats_;
  RenderQuality quality_;
  StaticBatches batches_;
  OcclusionCulling occlusion_;
  GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;  // a texture the upscale reads, a renderbuffer
  std::unique_ptr<GlProgram> upscaleProgram_;
  int sceneTargetWidth_ = 0, sceneTargetHeight_ = 0;
  bool profiling_ = false;
  Profile profile_;
  std::chrono::steady_clock::time_point partStart_;
};

}  // namespace ca::gl

#pragma once
#include <string>

namespace ca::gl {

// Our shaders are written in the common part of GLSL 3.30 core and GLSL ES
// 3.00; only the first lines differ.
enum class Dialect { Desktop330, Es300 };
// `defines` go after the version line (#define lines).
std::string WithHeader(const char* body, Dialect dialect, bool fragment, const std::string& defines = "");

// What the mesh shader does, each switch compiled in or out rather than
// chosen by a uniform at run time, so a surface pays only for what it uses:
// on a software rasteriser a branch on a uniform still costs its tests and
// masks and keeps the code of both sides. The shadow switch counts only with
// kMeshLit.
inline constexpr unsigned kMeshLit = 1;        // lit by the sun and the ambient light
inline constexpr unsigned kMeshShadowed = 2;   // takes the sun's shadow
inline constexpr unsigned kMeshWorldUv = 4;    // the texture laid in world space (only with kMeshTextured)
inline constexpr unsigned kMeshFog = 8;        // distance fog
inline constexpr unsigned kMeshTextured = 16;  // colour × texture (else the colours alone)
inline constexpr unsigned kMeshVertexFog = 32;  // the fog's distance part per vertex (only with kMeshFog)
inline constexpr unsigned kMeshFeatureCombinations = 64;
// The #define lines that switch `features` on in kMeshVertex and kMeshFragment.
std::string MeshDefines(unsigned features);

// Meshes (lit, unlit, vertex-colour alpha) and particles.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// The depth of shadow casters seen from the sun.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// The sky, drawn behind everything over the screen (or its part above the
// horizon, see GlRenderer), its switches compiled in or out like the meshes'.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
inline constexpr unsigned kSkyTexture = 1;  // a picture instead of the gradient
inline constexpr unsigned kSkyClouds = 2;   // a layer of clouds
inline constexpr unsigned kSkyFog = 4;      // the haze at the horizon
inline constexpr unsigned kSkyFeatureCombinations = 8;
std::string SkyDefines(unsigned features);
// The 3D view, drawn at a fraction of the window, scaled up over all of it:
// one screen-filling triangle taking one filtered read a pixel.
extern const char* const kUpscaleVertex;
extern const char* const kUpscaleFragment;
// The user interface's draw lists.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace ca::gl

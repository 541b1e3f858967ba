#pragma once
#include <string>

namespace ca::gl {

// Our shaders are written in the common part of GLSL 3.30 core and GLSL ES
// 3.00; only the first lines differ.
enum class Dialect { Desktop330, Es300 };
std::string WithHeader(const char* body, Dialect dialect, bool fragment);

// Meshes (lit, unlit, vertex-colour alpha) and particles.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// The depth of shadow casters seen from the sun.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// The sky, drawn as one screen-filling triangle behind everything.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// The user interface's draw lists.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace ca::gl

/*
 * Holds the GLSL bodies for the meshes, shadow map, sky, upscaling and overlays, and builds the
 * text put in front of them. Feature bits become #define lines, and WithHeader joins version,
 * precision, defines and body into one source. The bodies carry no #version of their own, so they
 * cannot be compiled without that header. Both mesh stages need the same defines, since these
 * switch the outputs of one and the inputs of the other together.
 */
#include "engine/render/gl/GlShaders.h"

#include <cstddef>
#include <utility>

namespace ca::gl {

// The order is fixed: #version must come before everything else, and the defines before the
// #ifdefs that test them. ES fragment shaders have no default float precision, so one must be
// given; using highp in both stages also lets uniforms declared in both, such as uFog, match when
// linking.
std::string WithHeader(const char* body, Dialect dialect, bool fragment, const std::string& defines) {
  std::string s = dialect == Dialect::Desktop330 ? "#version 330 core\n" : "#version 300 es\n";
  if (dialect == Dialect::Es300) s += fragment ? "precision highp float;\nprecision highp int;\n" : "precision highp float;\n";
  return s + defines + body;
}

namespace {
// Lines follow the table's order, and bits without an entry are ignored: kMeshLit | kMeshFog gives
// "#define LIT" and then "#define FOG".
template <size_t N>
std::string Defines(const std::pair<unsigned, const char*> (&names)[N], unsigned features) {
  std::string s;
  for (const auto& [bit, name] : names)
    if (features & bit) s += std::string("#define ") + name + "\n";
  return s;
}
}  // namespace

// Some switches act only with another: SHADOWED changes the colour only with LIT, WORLD_UV only
// with TEXTURED, and VERTEX_FOG only with FOG, inside whose #ifdef it stands. A new switch needs
// its bit, an entry here and its #ifdef in the shaders.
std::string MeshDefines(unsigned features) {
  static const std::pair<unsigned, const char*> names[] = {{kMeshLit, "LIT"},
                                                            {kMeshShadowed, "SHADOWED"},
                                                            {kMeshWorldUv, "WORLD_UV"},
                                                            {kMeshFog, "FOG"},
                                                            {kMeshTextured, "TEXTURED"},
                                                            {kMeshVertexFog, "VERTEX_FOG"}};
  return Defines(names, features);
}

// The parts are laid over each other in this order: picture or gradient, clouds, haze. So the haze
// covers the clouds near the horizon: it has its full strength uFog.z at dir.y = 0 and below, and
// is gone from 0.12 up.
std::string SkyDefines(unsigned features) {
  static const std::pair<unsigned, const char*> names[] = {{kSkyTexture, "TEXTURE"}, {kSkyClouds, "CLOUDS"}, {kSkyFog, "FOG"}};
  return Defines(names, features);
}

// The normal is made unit length for the light only; WORLD_UV just compares its components.
// uLightDirection points the way the light travels, hence the minus, and must have length 1 for
// vDiffuse to stay within 0 to 1. The height's thinning starts at y = 0: a falloff of 0.1 leaves
// about 0.37 of the haze at y = 10, and all of it at or below 0.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uTextureScaleOffset;
uniform vec4 uColor;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
#ifdef WORLD_UV
out vec3 vNormal;
#endif
#ifdef LIT
uniform vec3 uLightDirection;
out float vDiffuse;
#endif
#ifdef FOG
uniform vec3 uFog;
out float vHeightHaze;
#ifdef VERTEX_FOG
uniform vec3 uEye;
uniform float uFogStart;
out float vClear;
#endif
#endif
#ifdef SHADOWED
uniform mat4 uWorldToShadow;
out vec3 vShadowPosition;
#endif
// The sun's angle and the height's thinning of the haze vary slowly over a
// surface: worked out per vertex, they save every pixel that arithmetic. The
// material's colour is the same over the whole draw, so it tints the vertex
// colour here, not every pixel.
void main() {
  vec3 normal = uNormalMatrix * aNormal;
#ifdef WORLD_UV
  vNormal = normal;
#endif
  vUv = aUv * uTextureScaleOffset.xy + uTextureScaleOffset.zw;
  vColor = aColor * uColor;
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
#ifdef LIT
  vDiffuse = max(dot(normalize(normal), -uLightDirection), 0.0);
#endif
#ifdef FOG
  vHeightHaze = exp(-uFog.y * max(world.y, 0.0));
#ifdef VERTEX_FOG
  // What of the colour the distance leaves, unclamped: above 1 inside the
  // clear metres, where the pixel's min() makes it 1 (no haze) exactly.
  vClear = exp(-uFog.x * (distance(world.xyz, uEye) - uFogStart));
#endif
#endif
#ifdef SHADOWED
  vShadowPosition = (uWorldToShadow * world).xyz;
#endif
  gl_Position = uViewProjection * world;
}
)";

// Each switch is compiled in or out (see MeshDefines): LIT, lit by the sun
// and the ambient light (else colour × texture only); SHADOWED, a lit surface
// taking the sun's shadow;
// TEXTURED, colour × texture (a material without a texture takes no texture
// read), with WORLD_UV laid in world space; FOG, uFog = density, height
// falloff, most; uFogStart the clear metres round the camera; VERTEX_FOG, its
// distance part interpolated from the vertices (for pieces whose triangles
// are small for their distance, where it is the same to a level of colour).
const char* const kMeshFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTexture;
#ifdef LIT
in float vDiffuse;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
#endif
#ifdef SHADOWED
in vec3 vShadowPosition;
uniform vec2 uViewScale;
uniform vec2 uViewOffset;
uniform highp sampler2DShadow uShadowMap;
#endif
#ifdef WORLD_UV
in vec3 vNormal;
uniform float uWorldScale;
#endif
#ifdef FOG
in float vHeightHaze;
#ifdef VERTEX_FOG
in float vClear;
#endif
uniform vec3 uEye;
uniform vec3 uFog;
uniform float uFogStart;
uniform vec3 uFogColor;
#endif
layout(location = 0) out vec4 fragColor;
#ifdef SHADOWED
// How much of the sun reaches a point: one filtered comparison with the map
// of every caster (a texel's soft edge), fading out towards the edge of the
// view's square, beyond which no moving caster is drawn. The square looks
// along the map's sun, so its coordinates are the map's scaled and shifted.
float sunlight() {
  vec3 p = vShadowPosition;
  vec2 v = p.xy * uViewScale + uViewOffset;
  float edge = max(abs(v.x - 0.5), abs(v.y - 0.5)) * 2.0;
  if (edge >= 1.0 || p.z >= 1.0) return 1.0;
  return mix(texture(uShadowMap, p), 1.0, smoothstep(0.85, 1.0, edge));
}
#endif
// The texture's coordinates: the mesh's, or with WORLD_UV the world's seen
// along the surface's main axis, one tile per uWorldScale metres.
vec2 surfaceUv() {
#ifdef WORLD_UV
  vec3 n = abs(vNormal);
  vec2 p = n.y >= max(n.x, n.z) ? vWorld.xz : (n.x >= n.z ? vWorld.zy : vWorld.xy);
  return p / uWorldScale;
#else
  return vUv;
#endif
}
void main() {
#ifdef TEXTURED
  vec4 c = texture(uTexture, surfaceUv()) * vColor;
#else
  vec4 c = vColor;
#endif
#ifdef LIT
  float d = vDiffuse;
#ifdef SHADOWED
  if (d > 0.0) d *= sunlight();  // faces turned from the sun take no taps
#endif
  c.rgb *= uAmbient + uLightColor * d;
#endif
#ifdef FOG
#ifdef VERTEX_FOG
  float clear = min(vClear, 1.0);
#else
  float clear = exp(-uFog.x * max(distance(vWorld, uEye) - uFogStart, 0.0));
#endif
  c.rgb = mix(c.rgb, uFogColor, min((1.0 - clear) * vHeightHaze, uFog.z));
#endif
  fragColor = c;
}
)";

// Reads only attribute 0, the position, so the meshes' own vertex arrays serve here unchanged.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModelViewProjection;
void main() { gl_Position = uModelViewProjection * vec4(aPosition, 1.0); }
)";

// Depth is written without any shader output, but an ES program does not link without a fragment
// stage.
const char* const kShadowFragment = R"(
void main() {}
)";

// vRay must leave here unnormalised: made unit length at the corners, it would no longer be linear
// across the screen, so the fragment shader normalises it. Depth comes out as exactly 1, which a
// GL_LESS test against a depth buffer cleared to 1 would reject.
const char* const kSkyVertex = R"(
// The corners of the screen, or of its part above the horizon, as a fan.
// The view's ray through a point of the screen is linear in the point, so
// the ray through each corner, interpolated, is the ray through each pixel
// (the corners lie at w = 1): no pixel works it out.
uniform vec2 uCorners[5];
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec2 uTanHalf;
out vec3 vRay;
void main() {
  vec2 p = uCorners[gl_VertexID];
  vRay = uForward + uRight * (p.x * uTanHalf.x) + uUp * (p.y * uTanHalf.y);
  gl_Position = vec4(p, 1.0, 1.0);  // on the far plane
}
)";

// TEXTURE: a picture round the view instead of the gradient; CLOUDS: a layer
// of clouds; FOG: the haze at the horizon (see SkyDefines).
const char* const kSkyFragment = R"(
in vec3 vRay;
uniform vec4 uTop;
uniform vec4 uHorizon;
uniform vec4 uGround;
uniform sampler2D uTexture;
uniform sampler2D uClouds;
uniform float uCloudScale;
uniform vec3 uFog;
uniform vec3 uFogColor;
layout(location = 0) out vec4 fragColor;
void main() {
  vec3 dir = normalize(vRay);
#ifdef TEXTURE
  vec2 uv = vec2(atan(dir.x, dir.z) / 6.2831853 + 0.5, asin(clamp(dir.y, -1.0, 1.0)) / 3.1415927 + 0.5);
  vec4 c = uTop * texture(uTexture, uv);
#else
  // Up to uTop above the horizon, down to uGround below it: one power either way.
  bool up = dir.y >= 0.0;
  vec4 c = mix(uHorizon, up ? uTop : uGround, pow(abs(dir.y), up ? 0.6 : 0.4));
#endif
#ifdef CLOUDS
  // A flat layer overhead: far clouds crowd towards the horizon and fade
  // into it. The coordinates stay finite below the horizon too, since the
  // texture's filtering compares neighbouring pixels.
  vec2 cloudUv = dir.xz / (max(dir.y, 0.0) + 0.12) * (0.25 * uCloudScale);
  float cover = smoothstep(0.45, 0.75, texture(uClouds, cloudUv).r) * smoothstep(0.0, 0.25, dir.y);
  vec3 cloud = mix(vec3(1.0), uHorizon.rgb, 0.25);
  c.rgb = mix(c.rgb, cloud, cover * 0.85);
#endif
#ifdef FOG
  // The haze the ground fades into meets the sky in a band round the horizon.
  c.rgb = mix(c.rgb, uFogColor, uFog.z * (1.0 - smoothstep(0.0, 0.12, dir.y)));
#endif
  fragColor = vec4(c.rgb, 1.0);
}
)";

// One triangle covers the screen without any vertex buffer: vertices 0, 1 and 2 give p = (0, 0),
// (2, 0) and (0, 2), which lie at (-1, -1), (3, -1) and (-1, 3). The part on screen has vUv from 0
// to 1. It must be drawn as three vertices starting from 0.
const char* const kUpscaleVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kUpscaleFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = texture(uScene, vUv); }
)";

// Locations 1 and 2 are uv and colour here, unlike in the mesh layout, so overlay vertices need a
// vertex array of their own.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// Alpha multiplies as well: 0.5 in the vertex and 0.5 in the texel give 0.25. A white texel leaves
// the vertex colour alone.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

}  // namespace ca::gl

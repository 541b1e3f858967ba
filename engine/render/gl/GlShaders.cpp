#include "engine/render/gl/GlShaders.h"

namespace ca::gl {

std::string WithHeader(const char* body, Dialect dialect, bool fragment) {
  std::string s = dialect == Dialect::Desktop330 ? "#version 330 core\n" : "#version 300 es\n";
  if (dialect == Dialect::Es300) s += fragment ? "precision highp float;\nprecision highp int;\n" : "precision highp float;\n";
  return s + body;
}

const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uTextureScaleOffset;
uniform mat4 uWorldToShadow;
uniform mat4 uWorldToDynamicShadow;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vShadowPosition;
out vec3 vDynamicShadowPosition;
out vec3 vWorld;
void main() {
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uTextureScaleOffset.xy + uTextureScaleOffset.zw;
  vColor = aColor;
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vShadowPosition = (uWorldToShadow * world).xyz;
  vDynamicShadowPosition = (uWorldToDynamicShadow * world).xyz;
  gl_Position = uViewProjection * world;
}
)";

// uMode: 0 lit, 1 unlit (also particles and vertex-colour alpha). uShadowed:
// 1 when a lit surface takes the sun's shadow map. uFog: density, height
// falloff, most, and 0 or 1 for whether there is fog; uFogStart the clear
// metres round the camera.
const char* const kMeshFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vShadowPosition;
in vec3 vDynamicShadowPosition;
in vec3 vWorld;
uniform vec3 uEye;
uniform float uWorldScale;
uniform vec4 uFog;
uniform float uFogStart;
uniform vec3 uFogColor;
uniform sampler2D uTexture;
uniform highp sampler2DShadow uShadowMap;
uniform highp sampler2DShadow uDynamicShadowMap;
uniform vec4 uColor;
uniform int uMode;
uniform int uShadowed;
uniform float uShadowTexel;
uniform float uDynamicShadowTexel;
uniform int uDynamicShadows;
uniform int uSoftShadows;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
layout(location = 0) out vec4 fragColor;
// How much of the sun a map lets reach a point: with uSoftShadows four
// filtered comparisons half a texel apart (a tent over 3 × 3 texels), else
// one; fading out towards the map's edge. The fade follows the smaller square of the two maps, so both end together.
float sunlight(highp sampler2DShadow map, vec3 p, float texel, float edge) {
  if (edge >= 1.0 || p.z >= 1.0) return 1.0;
  float s;
  if (uSoftShadows == 1) {
    float h = texel * 0.5;
    s = 0.25 * (texture(map, vec3(p.xy + vec2(-h, -h), p.z)) + texture(map, vec3(p.xy + vec2(h, -h), p.z)) +
                texture(map, vec3(p.xy + vec2(-h, h), p.z)) + texture(map, vec3(p.xy + vec2(h, h), p.z)));
  } else {
    s = texture(map, p);  // one filtered comparison: a texel's soft edge, a quarter of the work
  }
  return mix(s, 1.0, smoothstep(0.85, 1.0, edge));
}
float sunlight() {
  vec3 d = vDynamicShadowPosition;
  float edge = max(abs(d.x - 0.5), abs(d.y - 0.5)) * 2.0;
  float s = sunlight(uShadowMap, vShadowPosition, uShadowTexel, edge);
  // With no moving caster near, its map is empty: its four taps are saved.
  if (uDynamicShadows == 1) s = min(s, sunlight(uDynamicShadowMap, d, uDynamicShadowTexel, edge));
  return s;
}
// The texture's coordinates: the mesh's, or with uWorldScale > 0 the world's
// seen along the surface's main axis, one tile per uWorldScale metres.
vec2 surfaceUv() {
  if (uWorldScale <= 0.0) return vUv;
  vec3 n = abs(vNormal);
  vec2 p = n.y >= max(n.x, n.z) ? vWorld.xz : (n.x >= n.z ? vWorld.zy : vWorld.xy);
  return p / uWorldScale;
}
void main() {
  vec4 c = uColor * texture(uTexture, surfaceUv()) * vColor;
  if (uMode == 0) {
    vec3 n = normalize(vNormal);
    float d = max(dot(n, -uLightDirection), 0.0);
    if (d > 0.0 && uShadowed == 1) d *= sunlight();
    c.rgb *= uAmbient + uLightColor * d;
  }
  if (uFog.w > 0.0) {
    float haze = (1.0 - exp(-uFog.x * max(distance(vWorld, uEye) - uFogStart, 0.0))) * exp(-uFog.y * max(vWorld.y, 0.0));
    c.rgb = mix(c.rgb, uFogColor, min(haze, uFog.z));
  }
  fragColor = c;
}
)";

const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModelViewProjection;
void main() { gl_Position = uModelViewProjection * vec4(aPosition, 1.0); }
)";

const char* const kShadowFragment = R"(
void main() {}
)";

const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);  // on the far plane
}
)";

const char* const kSkyFragment = R"(
in vec2 vNdc;
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec2 uTanHalf;
uniform vec4 uTop;
uniform vec4 uHorizon;
uniform vec4 uGround;
uniform int uHasTexture;
uniform sampler2D uTexture;
uniform int uHasClouds;
uniform sampler2D uClouds;
uniform float uCloudScale;
uniform vec4 uFog;
uniform vec3 uFogColor;
layout(location = 0) out vec4 fragColor;
void main() {
  vec3 dir = normalize(uForward + uRight * (vNdc.x * uTanHalf.x) + uUp * (vNdc.y * uTanHalf.y));
  vec4 c;
  if (dir.y >= 0.0) c = mix(uHorizon, uTop, pow(dir.y, 0.6));
  else c = mix(uHorizon, uGround, pow(-dir.y, 0.4));
  if (uHasTexture == 1) {
    vec2 uv = vec2(atan(dir.x, dir.z) / 6.2831853 + 0.5, asin(clamp(dir.y, -1.0, 1.0)) / 3.1415927 + 0.5);
    c = uTop * texture(uTexture, uv);
  }
  if (uHasClouds == 1) {
    // A flat layer overhead: far clouds crowd towards the horizon and fade
    // into it. The coordinates stay finite below the horizon too, since the
    // texture's filtering compares neighbouring pixels.
    vec2 uv = dir.xz / (max(dir.y, 0.0) + 0.12) * (0.25 * uCloudScale);
    float cover = smoothstep(0.45, 0.75, texture(uClouds, uv).r) * smoothstep(0.0, 0.25, dir.y);
    vec3 cloud = mix(vec3(1.0), uHorizon.rgb, 0.25);
    c.rgb = mix(c.rgb, cloud, cover * 0.85);
  }
  // The haze the ground fades into meets the sky in a band round the horizon.
  if (uFog.w > 0.0) c.rgb = mix(c.rgb, uFogColor, uFog.z * (1.0 - smoothstep(0.0, 0.12, dir.y)));
  fragColor = vec4(c.rgb, 1.0);
}
)";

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

const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

}  // namespace ca::gl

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
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vShadowPosition;
void main() {
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uTextureScaleOffset.xy + uTextureScaleOffset.zw;
  vColor = aColor;
  vec4 world = uModel * vec4(aPosition, 1.0);
  vShadowPosition = (uWorldToShadow * world).xyz;
  gl_Position = uViewProjection * world;
}
)";

// uMode: 0 lit, 1 unlit (also particles and vertex-colour alpha). uShadowed:
// 1 when a lit surface takes the sun's shadow map.
const char* const kMeshFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vShadowPosition;
uniform sampler2D uTexture;
uniform highp sampler2DShadow uShadowMap;
uniform vec4 uColor;
uniform int uMode;
uniform int uShadowed;
uniform float uShadowTexel;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
layout(location = 0) out vec4 fragColor;
// How much of the sun reaches this point: four filtered comparisons half a
// texel apart (a tent over 3 × 3 texels), fading out towards the map's edge.
float sunlight() {
  vec3 p = vShadowPosition;
  float edge = max(abs(p.x - 0.5), abs(p.y - 0.5)) * 2.0;
  if (edge >= 1.0 || p.z >= 1.0) return 1.0;
  float h = uShadowTexel * 0.5;
  float s = texture(uShadowMap, vec3(p.xy + vec2(-h, -h), p.z)) + texture(uShadowMap, vec3(p.xy + vec2(h, -h), p.z)) +
            texture(uShadowMap, vec3(p.xy + vec2(-h, h), p.z)) + texture(uShadowMap, vec3(p.xy + vec2(h, h), p.z));
  return mix(s * 0.25, 1.0, smoothstep(0.85, 1.0, edge));
}
void main() {
  vec4 c = uColor * texture(uTexture, vUv) * vColor;
  if (uMode == 0) {
    vec3 n = normalize(vNormal);
    float d = max(dot(n, -uLightDirection), 0.0);
    if (d > 0.0 && uShadowed == 1) d *= sunlight();
    c.rgb *= uAmbient + uLightColor * d;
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
  gl_Position = vec4(p, 1.0, 1.0);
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

// GLSL ES 3.0 sources of the renderer's programs. Attribute locations follow the vertex
// layouts in detail/gl.h and detail/ui_pass.h.
#include "engine/render/detail/shaders.h"

namespace eng::render::detail {

// Meshes, shadow depth, sky, particles.

// Flat-shaded faces have one normal, so ambient and diffuse light are exact at the vertices;
// what varies over a face is the specular highlight (the view turns) and the shadow.
// Defined per program, since the software rasteriser runs both sides of every branch:
// SHADOW_TAPS (0, 1, 4 or 9), SPECULAR (0 none, 1 at the vertices, 2 per pixel) and
// TEXTURED (0 for a material without a texture: no fetch of a white texel).
// The fog stays per pixel: a large ground triangle has its corners far out in the fog.
const char* const kMeshVS = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform mat4 uShadowMat;
uniform vec4 uUVTransform;
uniform float uNormalOffset;
uniform float uGloss;
uniform int uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
uniform vec3 uCameraPos;
out vec3 vWorld;
out vec2 vUV;
out vec4 vColor;
out vec3 vShadow;   // shadow-map texel and depth (the sun's projection is orthographic)
out vec3 vAmbient;  // light that shadows leave alone
out vec3 vDirect;   // the sun's diffuse light
#if SPECULAR == 1
out vec3 vSpecular;
#elif SPECULAR == 2
out vec3 vNormal;
out vec3 vSpecColor;  // the sun's colour times gloss, 0 where the face looks away
#endif
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vec3 n = normalize(uNormalMat * aNormal);
  vUV = aUV * uUVTransform.xy + uUVTransform.zw;
  vColor = aColor;
  vShadow = (uShadowMat * vec4(w.xyz + n * uNormalOffset, 1.0)).xyz * 0.5 + 0.5;
  gl_Position = uViewProj * w;
  float lit = float(uLit);
  vec3 l = -uLightDir;
  float ndl = max(dot(n, l), 0.0);
  vAmbient = mix(vec3(1.0), mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5), lit);
  vDirect = uLightColor * (ndl * lit);
#if SPECULAR == 1
  vec3 h = normalize(l + normalize(uCameraPos - w.xyz));
  vSpecular = uLightColor * pow(max(dot(n, h), 0.0), 8.0 + uGloss * 120.0) *
              (uGloss * step(0.0, ndl) * lit);
#elif SPECULAR == 2
  vNormal = n;
  vSpecColor = uLightColor * (uGloss * step(0.0, ndl) * lit);
#endif
}
)";

const char* const kMeshFS = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
uniform sampler2D uMainTex;
uniform sampler2DShadow uShadowMap;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform vec3 uFogColor;
uniform vec3 uCameraPos;
uniform vec3 uFog;
uniform vec3 uLightDir;
uniform float uGloss;
in vec3 vWorld;
in vec2 vUV;
in vec4 vColor;
in vec3 vShadow;
in vec3 vAmbient;
in vec3 vDirect;
#if SPECULAR == 1
in vec3 vSpecular;
#elif SPECULAR == 2
in vec3 vNormal;
in vec3 vSpecColor;
#endif
out vec4 fragColor;
// Each tap is a bilinear 2x2 comparison.
float Shadow() {
#if SHADOW_TAPS == 0
  return 1.0;
#else
  vec3 p = vShadow;
  if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
#if SHADOW_TAPS == 1
  float s = texture(uShadowMap, p);
#elif SHADOW_TAPS == 4
  // A texel out each way: the four bilinear taps tile 4x4 texels with no gap or overlap.
  vec2 d = vec2(uShadowTexel);
  float s = (texture(uShadowMap, p + vec3(-d.x, -d.y, 0.0)) + texture(uShadowMap, p + vec3(d.x, -d.y, 0.0)) +
             texture(uShadowMap, p + vec3(-d.x, d.y, 0.0)) + texture(uShadowMap, p + vec3(d.x, d.y, 0.0))) * 0.25;
#else
  float s = 0.0;
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y)
      s += texture(uShadowMap, p + vec3(vec2(float(x), float(y)) * uShadowTexel * 1.25, 0.0));
  s /= 9.0;
#endif
  return mix(1.0, s, uShadowStrength);
#endif
}
void main() {
#if TEXTURED
  vec4 albedo = texture(uMainTex, vUV) * uColor * vColor;
#else
  vec4 albedo = uColor * vColor;
#endif
  float sh = Shadow();
#if SPECULAR == 0
  vec3 spec = vec3(0.0);
#elif SPECULAR == 1
  vec3 spec = vSpecular;
#else
  vec3 h = normalize(normalize(uCameraPos - vWorld) - uLightDir);
  vec3 spec = vSpecColor * pow(max(dot(normalize(vNormal), h), 0.0), 8.0 + uGloss * 120.0);
#endif
  vec3 rgb = albedo.rgb * (vAmbient + vDirect * sh) + spec * sh + uEmission;
  if (uFog.z > 0.5) {
    float f = clamp((distance(vWorld, uCameraPos) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    rgb = mix(rgb, uFogColor, f);
  }
  fragColor = vec4(rgb, albedo.a);
}
)";

const char* const kDepthVS = R"(#version 300 es
layout(location = 0) in vec3 aPos;
uniform mat4 uMVP;
void main() { gl_Position = uMVP * vec4(aPos, 1.0); }
)";
const char* const kDepthFS = R"(#version 300 es
precision mediump float;
void main() {}
)";

// The view ray is linear across the screen (unlike its normalized form), so it is found at
// the three corners and interpolated: no matrix work per pixel.
const char* const kSkyVS = R"(#version 300 es
uniform mat4 uInvViewProj;
out vec3 vRay;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
  vRay = b.xyz / b.w - a.xyz / a.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";
const char* const kSkyFS = R"(#version 300 es
precision highp float;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
in vec3 vRay;
out vec4 fragColor;
void main() {
  vec3 d = normalize(vRay);
  vec3 c = d.y > 0.0 ? mix(uHorizon, uTop, pow(d.y, 0.55)) : mix(uHorizon, uGround, pow(-d.y, 0.35));
  float s = max(dot(d, uSunDir), 0.0);
  c += uSunColor * (pow(s, 900.0) * 2.0 + pow(s, 12.0) * 0.18);
  fragColor = vec4(c, 1.0);
}
)";

const char* const kParticleVS = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
void main() {
  vUV = aUV;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";
const char* const kParticleFS = R"(#version 300 es
precision mediump float;
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float r = length(vUV * 2.0 - 1.0);
  float a = smoothstep(1.0, 0.2, r);
  fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// The scene drawn at a smaller size, stretched over the output.

const char* const kCompositeVS = R"(#version 300 es
out vec2 vUV;
void main() {
  vec2 p = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
  vUV = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
// A plain textured rectangle, which the software rasteriser draws on its fast path.
const char* const kCompositeFS = R"(#version 300 es
precision mediump float;
uniform sampler2D uScene;
in vec2 vUV;
out vec4 fragColor;
void main() { fragColor = texture(uScene, vUV); }
)";

// The interface pass.

const char* const kUiVS = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
  vUV = aUV;
  vColor = aColor;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";
const char* const kUiFS = R"(#version 300 es
precision mediump float;
uniform sampler2D uTex;
uniform int uMode;
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
void main() {
  if (uMode == 1) {
    float d = texture(uTex, vUV).r;
    float w = max(fwidth(d) * 0.75, 0.004);
    fragColor = vec4(vColor.rgb, vColor.a * smoothstep(0.5 - w, 0.5 + w, d));
  } else {
    fragColor = texture(uTex, vUV) * vColor;
  }
}
)";

}  // namespace eng::render::detail

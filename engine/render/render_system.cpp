// The frame of RenderSystem (render_system.h). Shader sources are in shaders.cpp, static
// batching in static_batches.cpp.
//
// clang-format off
// Index of this file:
// [SECTION] frustum and draw records
// [SECTION] targets
// [SECTION] shadows
// [SECTION] scene
// [SECTION] particles
// [SECTION] frame and readback
// clang-format on
#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/detail/frame_target.h"
#include "engine/render/detail/gl.h"
#include "engine/render/detail/shaders.h"
#include "engine/render/detail/static_batches.h"
#include "engine/render/detail/ui_pass.h"
#include "engine/render/image_io.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_quality.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"

namespace eng::render {

using namespace detail;

namespace {

// [SECTION] frustum and draw records

struct Frustum {
  Vector4 planes[6];
  static Frustum From(const Matrix4x4& m) {
    Frustum f;
    auto row = [&](int i) { return Vector4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    Vector4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
      float len = glm::length(Vector3(p[i]));
      f.planes[i] = len > 0 ? p[i] / len : p[i];
    }
    return f;
  }
  bool Visible(const Bounds& b) const {
    for (const Vector4& p : planes) {
      Vector3 n(p);
      float d = glm::dot(n, b.center) + p.w;
      float r = glm::dot(glm::abs(n), b.extents);
      if (d + r < 0) return false;
    }
    return true;
  }
};

struct MeshUniforms {
  GLint model, viewProj, normalMat, shadowMat, uvTransform, normalOffset, mainTex, shadowMap, color,
      emission, gloss, lit, lightDir, lightColor, ambSky, ambGround, shadowStrength, shadowTexel,
      cameraPos, fog, fogColor;
};

// The mesh program is built once per shadow filter (taps per pixel), highlight (none, at the
// vertices or per pixel) and texture (or none).
constexpr int kShadowTaps[] = {0, 1, 4, 9};
constexpr int kTapVariants = 4;
constexpr int kSpecularVariants = 3;
constexpr int kMeshPrograms = kTapVariants * kSpecularVariants * 2;
int ProgramOf(int taps, int specular, bool textured) {
  int i = kTapVariants - 1;
  for (int k = 0; k < kTapVariants; ++k)
    if (kShadowTaps[k] == taps) i = k;
  return i + kTapVariants * (specular + kSpecularVariants * (textured ? 1 : 0));
}
// Unshadowed, plain, textured: built up front, and drawn with when another fails to build.
const int kFallbackProgram = ProgramOf(0, 0, true);

struct Draw {
  const Mesh* mesh;
  int submesh;
  Material* material;
  Matrix4x4 model;
  bool receiveShadows;
  float distance;  // from the camera, for sorting
};

// Texels [x0, x1) x [y0, y1) of the shadow map.
struct TexelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  TexelRect Union(const TexelRect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
  }
  bool Overlaps(const TexelRect& o) const {
    return !empty() && !o.empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
  }
};

// The texels of a `size`-texel map that world box `b` covers under `vp`, a texel of margin
// around it for the rasteriser's rounding.
TexelRect TexelsOf(const Bounds& b, const Matrix4x4& vp, int size) {
  float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
  for (int i = 0; i < 8; ++i) {
    Vector3 c = b.center + b.extents * Vector3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
    Vector4 p = vp * Vector4(c, 1.0f);
    for (int a = 0; a < 2; ++a) {
      lo[a] = std::min(lo[a], p[a]);
      hi[a] = std::max(hi[a], p[a]);
    }
  }
  auto texel = [&](float ndc, int round) {
    float t = (ndc * 0.5f + 0.5f) * size;
    int v = static_cast<int>(round < 0 ? std::floor(t) - 1 : std::ceil(t) + 1);
    return std::clamp(v, 0, size);
  };
  return {texel(lo[0], -1), texel(lo[1], -1), texel(hi[0], 1), texel(hi[1], 1)};
}

struct ParticleVertex {
  float x, y, z, u, v;
  std::uint8_t r, g, b, a;
};

}  // namespace

struct RenderSystem::Impl {
  bool installed = false;
  // Target: the output (the window, or `output` offscreen) is where the interface goes. The
  // cameras draw into it directly, or into `scene` when the scene is drawn smaller (render
  // scale) or without the output's multisampling; `scene` is then stretched over the output.
  enum class Target { None, Window, Offscreen } target = Target::None;
  int width = 0, height = 0;
  FrameTarget output;
  FrameTarget scene;
  GLuint sceneFbo = 0;  // where the cameras of this frame draw
  int sceneWidth = 0, sceneHeight = 0;
  int windowSamples = 0, windowSamplesGeneration = 0;
  RenderQuality quality = RenderQuality::High;
  int scalePercent = kMaxRenderScale;
  bool sceneLoaded = true;  // no frame drawn since a scene was loaded
  // Programs.
  bool ready = false;
  bool failed = false;
  GLuint meshPrograms[kMeshPrograms] = {};
  MeshUniforms meshUniforms[kMeshPrograms] = {};
  bool meshProgramFailed[kMeshPrograms] = {};
  GLuint depthProgram = 0, skyProgram = 0, particleProgram = 0;
  GLuint compositeProgram = 0;
  // Mipmapped textures read from their nearest level only (repeating, clamped), for a
  // quality that does not blend levels.
  GLuint nearestLevelSamplers[2] = {};
  bool blendMipLevels = true;  // of the camera being drawn
  // Whether the context rasterises in software, where 4x multisampling costs as much as the
  // whole rest of the frame (and an edge filter pass as much again): it is left out there.
  int softwareGeneration = -1;
  bool software = false;
  MeshUniforms mu{};  // of the mesh program in use
  GLint depthMVP = -1;
  GLuint emptyVao = 0;
  GLuint particleVao = 0, particleVbo = 0;
  // Shadows.
  int shadowSize = 0;
  GLuint shadowFbo = 0, shadowTex = 0;
  // The shadow map keeps the static casters' depth while its view stays put (it moves in
  // steps): a frame then redraws only the texels the moving casters covered or cover now.
  struct ShadowCache {
    bool valid = false;
    Matrix4x4 lightVP{0};
    std::uint64_t statics = 0;
    std::uint32_t cullingMask = 0;
    TexelRect moving;  // where the moving casters were drawn last
  } shadowCache;
  UiPass ui;
  FrameStats stats;
  int binnedTriangles = 0;  // drawn since the driver last flushed
  StaticBatches statics;

  /// A rasteriser that bins the whole frame before drawing it holds every draw's setup until
  /// the flush (tens of MB for a level): flushing every few thousand triangles bounds it.
  void BoundBinnedWork(int triangles) {
    binnedTriangles += triangles;
    if (binnedTriangles < kTrianglesPerFlush) return;
    glFlush();
    binnedTriangles = 0;
  }
  static constexpr int kTrianglesPerFlush = 2000;
  bool EnsureReady();
  void EnsureShadowMap(int size);
  /// The mesh program of shadow filter `i` (built on first use: most runs need two of them).
  bool BuildMeshProgram(int i, std::string& error);
  /// Whether the cameras draw straight into the output this frame; sets the scene's size.
  bool DrawsDirect();
  bool EnsureOutput(bool direct, std::string& error);
  /// Picks where the cameras draw this frame; false when no target can be made.
  bool ChooseSceneTarget();
  void Composite();
  GLuint OutputFbo() const { return target == Target::Offscreen ? output.drawFbo() : 0; }
  int WindowSamples();
  bool SoftwareRasteriser();
  /// Samples per pixel of the scene: the quality's, none on a software rasteriser.
  int Samples();
  void ReleaseAll();
  void RenderCamera(Camera& cam, const std::vector<MeshRenderer*>& dynamics, Light* sun,
                    const std::vector<ParticleSystem*>& particles);
  Matrix4x4 ShadowPass(Camera& cam, float aspect, Light& sun,
                       const std::vector<MeshRenderer*>& dynamics, float& texel);
  void DrawParticles(Camera& cam, const Matrix4x4& viewProj,
                     const std::vector<ParticleSystem*>& systems);
  void BindMaterial(Material& m);
  /// Draws the cameras into the output; false when nothing could be drawn.
  bool Frame();
};

namespace {
// Whether a material shows a highlight: the others take a program without one.
bool Glossy(const Material& m) {
  return m.GetFloat("_Glossiness", 0.0f) > 0.0f &&
         !(m.shader && m.shader->kind() == ShaderKind::Unlit);
}
bool Drawable(MeshRenderer* r) {
  if (!r->isActiveAndEnabled()) return false;
  MeshFilter* f = r->filter();
  return f && f->sharedMesh && f->sharedMesh->vertexCount() > 0 && !r->sharedMaterials.empty();
}
}  // namespace

// [SECTION] targets

bool RenderSystem::Impl::EnsureReady() {
  if (ready) return true;
  if (failed || ContextGeneration() == 0) return false;
  std::string err;
  if (BuildMeshProgram(kFallbackProgram, err)) depthProgram = CompileProgram(kDepthVS, kDepthFS, err);
  if (depthProgram) skyProgram = CompileProgram(kSkyVS, kSkyFS, err);
  if (skyProgram) particleProgram = CompileProgram(kParticleVS, kParticleFS, err);
  if (particleProgram) compositeProgram = CompileProgram(kCompositeVS, kCompositeFS, err);
  if (!compositeProgram || !ui.Init(err)) {
    Log::Error("renderer: cannot build the shaders: " + err);
    failed = true;
    return false;
  }
  depthMVP = glGetUniformLocation(depthProgram, "uMVP");
  glGenSamplers(2, nearestLevelSamplers);
  for (int i = 0; i < 2; ++i) {
    const GLint wrap = i == 0 ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glSamplerParameteri(nearestLevelSamplers[i], GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glSamplerParameteri(nearestLevelSamplers[i], GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(nearestLevelSamplers[i], GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(nearestLevelSamplers[i], GL_TEXTURE_WRAP_T, wrap);
  }
  glGenVertexArrays(1, &emptyVao);
  glGenVertexArrays(1, &particleVao);
  glGenBuffers(1, &particleVbo);
  glBindVertexArray(particleVao);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
  SetVertexLayout(sizeof(ParticleVertex), {{3, GL_FLOAT, offsetof(ParticleVertex, x)},
                                           {2, GL_FLOAT, offsetof(ParticleVertex, u)},
                                           {4, GL_UNSIGNED_BYTE, offsetof(ParticleVertex, r)}});
  glBindVertexArray(0);
  ready = true;
  return true;
}

void RenderSystem::Impl::EnsureShadowMap(int size) {
  if (shadowTex && size == shadowSize) return;
  if (shadowTex) {
    glDeleteFramebuffers(1, &shadowFbo);
    glDeleteTextures(1, &shadowTex);
  }
  shadowSize = size;
  shadowCache.valid = false;
  glGenTextures(1, &shadowTex);
  glBindTexture(GL_TEXTURE_2D, shadowTex);
  // 16 bits resolve 7 mm over the light's depth range: plenty, at half the memory.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_SHORT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool RenderSystem::Impl::BuildMeshProgram(int i, std::string& error) {
  if (meshPrograms[i]) return true;
  const std::string defines =
      "#define SHADOW_TAPS " + std::to_string(kShadowTaps[i % kTapVariants]) +
      "\n#define SPECULAR " + std::to_string(i / kTapVariants % kSpecularVariants) +
      "\n#define TEXTURED " + std::to_string(i / (kTapVariants * kSpecularVariants)) + "\n";
  std::string vs = kMeshVS, fs = kMeshFS;
  vs.insert(vs.find('\n') + 1, defines);
  fs.insert(fs.find('\n') + 1, defines);
  GLuint p = meshPrograms[i] = CompileProgram(vs.c_str(), fs.c_str(), error);
  if (!p) return false;
  auto U = [&](const char* n) { return glGetUniformLocation(p, n); };
  meshUniforms[i] =
      MeshUniforms{U("uModel"),          U("uViewProj"),     U("uNormalMat"), U("uShadowMat"),
                   U("uUVTransform"),    U("uNormalOffset"), U("uMainTex"),   U("uShadowMap"),
                   U("uColor"),          U("uEmission"),     U("uGloss"),     U("uLit"),
                   U("uLightDir"),       U("uLightColor"),   U("uAmbSky"),    U("uAmbGround"),
                   U("uShadowStrength"), U("uShadowTexel"),  U("uCameraPos"), U("uFog"),
                   U("uFogColor")};
  return true;
}

bool RenderSystem::Impl::SoftwareRasteriser() {
  if (softwareGeneration != ContextGeneration()) {
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string renderer = name ? name : "";
    software = renderer.find("llvmpipe") != std::string::npos ||
               renderer.find("softpipe") != std::string::npos ||
               renderer.find("SwiftShader") != std::string::npos;
    softwareGeneration = ContextGeneration();
  }
  return software;
}

int RenderSystem::Impl::Samples() {
  return SoftwareRasteriser() ? 0 : ProfileOf(quality).msaaSamples;
}

bool RenderSystem::Impl::DrawsDirect() {
  sceneWidth = std::max(1, (width * scalePercent + 50) / 100);
  sceneHeight = std::max(1, (height * scalePercent + 50) / 100);
  // A window made with multisampling keeps it; a quality without it draws beside it.
  bool sampled = target != Target::Window || Samples() > 0 || WindowSamples() == 0;
  return sceneWidth == width && sceneHeight == height && sampled;
}

bool RenderSystem::Impl::EnsureOutput(bool direct, std::string& error) {
  // Drawn over by a scaled scene, the output only takes the interface: no depth, no samples.
  FrameTarget::Spec spec{width, height, direct ? Samples() : 0, false, direct};
  return output.Matches(spec) || output.Create(spec, error);
}

int RenderSystem::Impl::WindowSamples() {
  if (windowSamplesGeneration != ContextGeneration()) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetIntegerv(GL_SAMPLES, &windowSamples);
    windowSamplesGeneration = ContextGeneration();
  }
  return windowSamples;
}

bool RenderSystem::Impl::ChooseSceneTarget() {
  std::string err;
  bool direct = DrawsDirect();
  if (target == Target::Offscreen && !EnsureOutput(direct, err)) {
    Log::Error("renderer: " + err);
    return false;
  }
  if (direct) {
    scene.Release();
    sceneFbo = OutputFbo();
    return true;
  }
  FrameTarget::Spec spec{sceneWidth, sceneHeight, Samples(), true, true};
  if (!scene.Matches(spec) && !scene.Create(spec, err)) {
    Log::Error("renderer: scene target: " + err);
    return false;
  }
  sceneFbo = scene.drawFbo();
  return true;
}

void RenderSystem::Impl::Composite() {
  if (sceneFbo == OutputFbo()) return;
  scene.Resolve();
  glBindFramebuffer(GL_FRAMEBUFFER, OutputFbo());
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glUseProgram(compositeProgram);
  glUniform1i(glGetUniformLocation(compositeProgram, "uScene"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, scene.texture());
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  ++stats.drawCalls;
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
}

void RenderSystem::Impl::ReleaseAll() {
  statics.Clear();
  if (ContextGeneration() != 0) {
    if (ready) {
      for (GLuint& p : meshPrograms) {
        glDeleteProgram(p);
        p = 0;
      }
      glDeleteProgram(depthProgram);
      glDeleteProgram(skyProgram);
      glDeleteProgram(particleProgram);
      glDeleteProgram(compositeProgram);
      glDeleteVertexArrays(1, &emptyVao);
      glDeleteSamplers(2, nearestLevelSamplers);
      glDeleteVertexArrays(1, &particleVao);
      glDeleteBuffers(1, &particleVbo);
      if (shadowTex) {
        glDeleteFramebuffers(1, &shadowFbo);
        glDeleteTextures(1, &shadowTex);
      }
      ui.Release();
    }
    output.Release();
    scene.Release();
  }
  shadowFbo = shadowTex = 0;
  nearestLevelSamplers[0] = nearestLevelSamplers[1] = 0;
  shadowSize = 0;
  shadowCache.valid = false;
  for (bool& f : meshProgramFailed) f = false;
  sceneFbo = 0;
  windowSamplesGeneration = 0;
  ready = false;
  failed = false;
  target = Target::None;
}

// [SECTION] shadows

Matrix4x4 RenderSystem::Impl::ShadowPass(Camera& cam, float aspect, Light& sun,
                                         const std::vector<MeshRenderer*>& dynamics, float& texel) {
  const RenderSettings& rs = RenderSettings::Current();
  Transform* ct = cam.transform();
  float n = cam.nearClipPlane,
        f = std::min(
            cam.farClipPlane,
            std::max(rs.shadowDistance * ProfileOf(quality).shadowDistanceScale, n + 1.0f));
  // Bounding sphere of the camera's view out to the shadow distance.
  float ty = std::tan(glm::radians(cam.fieldOfView) * 0.5f), tx = ty * aspect;
  Vector3 fwd = ct->forward(), right = ct->right(), up = ct->up(), cp = ct->position();
  Vector3 corners[8];
  int k = 0;
  for (float d : {n, f})
    for (float sx : {-1.0f, 1.0f})
      for (float sy : {-1.0f, 1.0f})
        corners[k++] = cp + fwd * d + right * (sx * tx * d) + up * (sy * ty * d);
  Vector3 center(0);
  for (auto& c : corners) center += c / 8.0f;
  float radius = 0;
  for (auto& c : corners) radius = std::max(radius, Distance(c, center));
  radius = std::ceil(radius);
  Vector3 ld = Normalized(sun.transform()->forward());
  if (SqrMagnitude(ld) < 0.5f) ld = vec3::down;
  Quaternion lr = LookRotation(ld, std::abs(ld.y) > 0.99f ? vec3::forward : vec3::up);
  // The map's view moves in steps of an eighth of the radius (the map reaches that much
  // further to cover the view from anywhere in the step), so the static casters are drawn
  // again only every few metres, and the edges never shimmer as the camera moves.
  const float step = std::max(1.0f, std::ceil(radius / 8.0f));
  radius += step;
  texel = 2.0f * radius / shadowSize;
  Vector3 lc = Inverse(lr) * center;
  lc = glm::floor(lc / step) * step;
  center = lr * lc;
  Matrix4x4 view = Inverse(TRS(center, lr, Vector3(1)));
  const float back = 300.0f;  // casters between the sun and the view
  Matrix4x4 proj =
      glm::orthoLH_NO(-radius, radius, -radius, radius, -radius - back, radius + 50.0f);
  Matrix4x4 lightVP = proj * view;
  Frustum lf = Frustum::From(lightVP);

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glViewport(0, 0, shadowSize, shadowSize);
  glDepthMask(GL_TRUE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  glUseProgram(depthProgram);
  auto drawDepth = [&](const Mesh& mesh, const Matrix4x4& model, int submesh) {
    GpuMesh* g = Upload(mesh);
    if (!g) return;
    Matrix4x4 mvp = lightVP * model;
    glUniformMatrix4fv(depthMVP, 1, GL_FALSE, &mvp[0][0]);
    glBindVertexArray(g->vao);
    auto& range = g->submeshes[submesh];
    glDrawElements(GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(range.offset));
    ++stats.drawCalls;
    ++stats.shadowDrawCalls;
    stats.shadowTriangles += range.count / 3;
    BoundBinnedWork(range.count / 3);
  };
  std::vector<MeshRenderer*> moving;
  TexelRect movingTexels;
  for (MeshRenderer* r : dynamics) {
    if (!r->castShadows || !(cam.cullingMask >> r->gameObject()->layer() & 1u)) continue;
    Bounds wb = r->bounds();
    if (!lf.Visible(wb)) continue;
    moving.push_back(r);
    movingTexels = movingTexels.Union(TexelsOf(wb, lightVP, shadowSize));
  }
  ShadowCache& sc = shadowCache;
  const bool kept = sc.valid && sc.lightVP == lightVP && sc.statics == statics.signature() &&
                    sc.cullingMask == cam.cullingMask;
  // Static casters: all of them into a cleared map, or only those under the moving casters'
  // texels of this frame and the last, which are cleared and drawn again.
  const TexelRect redraw =
      kept ? movingTexels.Union(sc.moving) : TexelRect{0, 0, shadowSize, shadowSize};
  if (!redraw.empty()) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(redraw.x0, redraw.y0, redraw.x1 - redraw.x0, redraw.y1 - redraw.y0);
    glClear(GL_DEPTH_BUFFER_BIT);
    for (auto& b : statics.batches())
      if (b.castShadows && lf.Visible(b.bounds) && (cam.cullingMask >> b.layer & 1u) &&
          (!kept || TexelsOf(b.bounds, lightVP, shadowSize).Overlaps(redraw)))
        drawDepth(*b.mesh, Matrix4x4(1), 0);
    for (MeshRenderer* r : moving) {
      const Mesh& m = *r->filter()->sharedMesh;
      for (int s = 0; s < m.subMeshCount() && s < static_cast<int>(r->sharedMaterials.size());
           ++s) {
        auto& mat = r->sharedMaterials[s];
        if (!mat || mat->isTransparent() || m.GetTriangles(s).empty()) continue;
        drawDepth(m, r->transform()->localToWorldMatrix(), s);
      }
    }
    glDisable(GL_SCISSOR_TEST);
  }
  sc = ShadowCache{true, lightVP, statics.signature(), cam.cullingMask, movingTexels};
  glDisable(GL_POLYGON_OFFSET_FILL);
  return lightVP;
}

// [SECTION] scene

void RenderSystem::Impl::BindMaterial(Material& m) {
  Color c = m.color();
  glUniform4f(mu.color, c.r, c.g, c.b, c.a);
  Color e = m.GetColor("_EmissionColor");
  glUniform3f(mu.emission, e.r, e.g, e.b);
  glUniform1f(mu.gloss, Clamp01(m.GetFloat("_Glossiness", 0.0f)));
  glUniform1i(mu.lit, m.shader && m.shader->kind() == ShaderKind::Unlit ? 0 : 1);
  glUniform4f(mu.uvTransform, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
              m.mainTextureOffset.y);
  glActiveTexture(GL_TEXTURE0);
  const Texture2D& tex = m.mainTexture ? *m.mainTexture : *Texture2D::White();
  glBindTexture(GL_TEXTURE_2D, Upload(tex));
  const bool nearestLevel = !blendMipLevels && tex.filterMode == FilterMode::Trilinear;
  glBindSampler(0, nearestLevel ? nearestLevelSamplers[tex.wrapMode == WrapMode::Repeat ? 0 : 1]
                                : 0);
}

void RenderSystem::Impl::RenderCamera(Camera& cam, const std::vector<MeshRenderer*>& dynamics,
                                      Light* sun, const std::vector<ParticleSystem*>& particles) {
  const RenderSettings& rs = RenderSettings::Current();
  const int w = sceneWidth, h = sceneHeight;
  int vx = static_cast<int>(cam.rect.x * w), vy = static_cast<int>(cam.rect.y * h);
  int vw = std::max(1, static_cast<int>(cam.rect.z * w)),
      vh = std::max(1, static_cast<int>(cam.rect.w * h));
  float aspect = static_cast<float>(vw) / vh;
  Matrix4x4 view = cam.worldToCameraMatrix();
  Matrix4x4 proj = cam.ProjectionMatrix(aspect);
  Matrix4x4 viewProj = proj * view;
  Frustum fr = Frustum::From(viewProj);
  Vector3 camPos = cam.transform()->position();

  int shadowMode = 0;
  float shadowTexel = 0;
  Matrix4x4 shadowMat(1);
  if (sun && sun->shadows != LightShadows::None && sun->shadowStrength > 0) {
    EnsureShadowMap(ProfileOf(quality).shadowMapSize);
    shadowMat = ShadowPass(cam, aspect, *sun, dynamics, shadowTexel);
    shadowMode = sun->shadows == LightShadows::Soft ? ProfileOf(quality).softShadowTaps : 1;
  }

  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
  glViewport(vx, vy, vw, vh);
  glEnable(GL_SCISSOR_TEST);
  glScissor(vx, vy, vw, vh);
  glDepthMask(GL_TRUE);
  GLbitfield clear = GL_DEPTH_BUFFER_BIT;
  if (cam.clearFlags == Camera::ClearFlags::SolidColor) {
    glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1);
    clear |= GL_COLOR_BUFFER_BIT;
  }
  if (cam.clearFlags != Camera::ClearFlags::Nothing) glClear(clear);
  glDisable(GL_SCISSOR_TEST);

  Vector3 sunDir =
      sun ? Normalized(sun->transform()->forward()) : Normalized(Vector3(0.3f, -1, 0.4f));
  Color sunColor = sun ? sun->color * sun->intensity : Color(0, 0, 0, 1);
  // The sky goes after the opaque geometry, only where it left the cleared far depth: its
  // pixels under the road and the ground are never shaded.
  auto drawSky = [&] {
    if (cam.clearFlags != Camera::ClearFlags::Skybox) return;
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glUseProgram(skyProgram);
    Matrix4x4 inv = Inverse(viewProj);
    glUniformMatrix4fv(glGetUniformLocation(skyProgram, "uInvViewProj"), 1, GL_FALSE, &inv[0][0]);
    glUniform3fv(glGetUniformLocation(skyProgram, "uTop"), 1, &rs.skyTopColor[0]);
    glUniform3fv(glGetUniformLocation(skyProgram, "uHorizon"), 1, &rs.skyHorizonColor[0]);
    glUniform3fv(glGetUniformLocation(skyProgram, "uGround"), 1, &rs.skyGroundColor[0]);
    Vector3 toSun = -sunDir;
    glUniform3fv(glGetUniformLocation(skyProgram, "uSunDir"), 1, &toSun[0]);
    glUniform3fv(glGetUniformLocation(skyProgram, "uSunColor"), 1, &sunColor[0]);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
  };

  // The camera's uniforms go to each mesh program on its first use in this camera.
  bool cameraSet[kMeshPrograms] = {};
  int programInUse = -1;
  Material* bound = nullptr;
  const int litSpecular = ProfileOf(quality).perPixelSpecular ? 2 : 1;
  blendMipLevels = ProfileOf(quality).blendMipLevels;
  auto useMeshProgram = [&](int taps, const Material& m) {
    int i = ProgramOf(taps, Glossy(m) ? litSpecular : 0, m.mainTexture != nullptr);
    if (std::string err; meshProgramFailed[i] || !BuildMeshProgram(i, err)) {
      if (!meshProgramFailed[i]) Log::Error("renderer: shadow filter program: " + err);
      meshProgramFailed[i] = true;
      i = kFallbackProgram;
    }
    if (i == programInUse) return;
    programInUse = i;
    bound = nullptr;  // material uniforms belong to the program
    mu = meshUniforms[i];
    glUseProgram(meshPrograms[i]);
    if (cameraSet[i]) return;
    cameraSet[i] = true;
    glUniformMatrix4fv(mu.viewProj, 1, GL_FALSE, &viewProj[0][0]);
    glUniformMatrix4fv(mu.shadowMat, 1, GL_FALSE, &shadowMat[0][0]);
    glUniform3fv(mu.lightDir, 1, &sunDir[0]);
    glUniform3fv(mu.lightColor, 1, &sunColor[0]);
    glUniform3fv(mu.ambSky, 1, &rs.ambientSkyColor[0]);
    glUniform3fv(mu.ambGround, 1, &rs.ambientGroundColor[0]);
    glUniform1f(mu.shadowStrength, sun ? Clamp01(sun->shadowStrength) : 0.0f);
    glUniform1f(mu.shadowTexel, shadowSize > 0 ? 1.0f / shadowSize : 0.0f);
    glUniform1f(mu.normalOffset, shadowTexel * 1.5f);
    glUniform3fv(mu.cameraPos, 1, &camPos[0]);
    glUniform3f(mu.fog, rs.fogStartDistance, rs.fogEndDistance, rs.fog ? 1.0f : 0.0f);
    glUniform3fv(mu.fogColor, 1, &rs.fogColor[0]);
    glUniform1i(mu.mainTex, 0);
    glUniform1i(mu.shadowMap, 1);
  };
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTex);  // 0 until a light casts shadows; then unread

  std::vector<Draw> opaque, transparent;
  for (auto& b : statics.batches()) {
    if (!(cam.cullingMask >> b.layer & 1u)) continue;
    if (!fr.Visible(b.bounds)) continue;
    opaque.push_back({b.mesh.get(), 0, b.material.get(), Matrix4x4(1), b.receiveShadows,
                      Distance(b.bounds.center, camPos)});
  }
  for (MeshRenderer* r : dynamics) {
    if (!(cam.cullingMask >> r->gameObject()->layer() & 1u)) continue;
    Bounds wb = r->bounds();
    if (!fr.Visible(wb)) {
      ++stats.culledRenderers;
      continue;
    }
    ++stats.visibleRenderers;
    const Mesh* m = r->filter()->sharedMesh.get();
    const Matrix4x4& M = r->transform()->localToWorldMatrix();
    for (int s = 0; s < m->subMeshCount() && s < static_cast<int>(r->sharedMaterials.size()); ++s) {
      Material* mat = r->sharedMaterials[s].get();
      if (!mat || m->GetTriangles(s).empty()) continue;
      Draw d{m, s, mat, M, r->receiveShadows, Distance(wb.center, camPos)};
      (mat->isTransparent() ? transparent : opaque).push_back(d);
    }
  }
  // Near to far, so the depth test spares the shading of what is hidden behind.
  std::stable_sort(opaque.begin(), opaque.end(), [](const Draw& a, const Draw& b) {
    return a.material->renderQueue < b.material->renderQueue ||
           (a.material->renderQueue == b.material->renderQueue && a.distance < b.distance);
  });
  std::stable_sort(transparent.begin(), transparent.end(), [](const Draw& a, const Draw& b) {
    return a.material->renderQueue < b.material->renderQueue ||
           (a.material->renderQueue == b.material->renderQueue && a.distance > b.distance);
  });
  auto issue = [&](const Draw& d) {
    GpuMesh* g = Upload(*d.mesh);
    if (!g) return;
    useMeshProgram(d.receiveShadows ? shadowMode : 0, *d.material);
    if (d.material != bound) {
      BindMaterial(*d.material);
      bound = d.material;
    }
    glUniformMatrix4fv(mu.model, 1, GL_FALSE, &d.model[0][0]);
    Matrix3x3 nm = NormalMatrix(d.model);
    glUniformMatrix3fv(mu.normalMat, 1, GL_FALSE, &nm[0][0]);
    glBindVertexArray(g->vao);
    auto& range = g->submeshes[d.submesh];
    glDrawElements(GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(range.offset));
    ++stats.drawCalls;
    stats.triangles += range.count / 3;
    BoundBinnedWork(range.count / 3);
  };
  glEnable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  for (auto& d : opaque) issue(d);
  drawSky();
  if (!transparent.empty()) {
    programInUse = -1;
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (auto& d : transparent) issue(d);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glBindSampler(0, 0);  // the other passes read their textures as made
  DrawParticles(cam, viewProj, particles);
}

// [SECTION] particles

void RenderSystem::Impl::DrawParticles(Camera& cam, const Matrix4x4& viewProj,
                                       const std::vector<ParticleSystem*>& systems) {
  if (systems.empty()) return;
  Vector3 right = cam.transform()->right(), up = cam.transform()->up();
  std::vector<ParticleVertex> additive, blended;
  for (ParticleSystem* ps : systems) {
    if (!(cam.cullingMask >> ps->gameObject()->layer() & 1u)) continue;
    auto& out = ps->additive ? additive : blended;
    const Matrix4x4& M = ps->transform()->localToWorldMatrix();
    for (auto& p : ps->particles()) {
      float t = Clamp01(p.age / p.lifetime);
      Color c = glm::mix(p.color, ps->endColor, t);
      float size = p.size * LerpUnclamped(1.0f, ps->endSizeScale, t) * 0.5f;
      Vector3 center = ps->worldSpace ? p.position : MultiplyPoint3x4(M, p.position);
      float a = glm::radians(p.rotation);
      Vector3 r = (right * std::cos(a) + up * std::sin(a)) * size;
      Vector3 u = (up * std::cos(a) - right * std::sin(a)) * size;
      std::uint8_t cr = ToByte(c.r), cg = ToByte(c.g), cb = ToByte(c.b), ca = ToByte(c.a);
      Vector3 q[4] = {center - r - u, center - r + u, center + r + u, center + r - u};
      const float uvs[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      for (int idx : {0, 1, 2, 0, 2, 3})
        out.push_back({q[idx].x, q[idx].y, q[idx].z, uvs[idx][0], uvs[idx][1], cr, cg, cb, ca});
      ++stats.particles;
    }
  }
  if (additive.empty() && blended.empty()) return;
  glUseProgram(particleProgram);
  glUniformMatrix4fv(glGetUniformLocation(particleProgram, "uViewProj"), 1, GL_FALSE,
                     &viewProj[0][0]);
  glBindVertexArray(particleVao);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  auto draw = [&](std::vector<ParticleVertex>& v) {
    if (v.empty()) return;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(ParticleVertex)),
                 v.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
    ++stats.drawCalls;
  };
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  draw(blended);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  draw(additive);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
}

// [SECTION] frame and readback

bool RenderSystem::Impl::Frame() {
  stats = FrameStats{};
  if (target == Target::None || !EnsureReady() || !ChooseSceneTarget()) return false;
  stats.sceneWidth = sceneWidth;
  stats.sceneHeight = sceneHeight;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // left-handed: clockwise triangles face the viewer

  std::vector<MeshRenderer*> marked, dynamics;
  for (MeshRenderer* r : FindObjectsOfType<MeshRenderer>()) {
    if (!Drawable(r)) continue;
    (r->isStatic ? marked : dynamics).push_back(r);
  }
  statics.Update(marked, dynamics);
  stats.staticBatches = static_cast<int>(statics.batches().size());

  Light* sun = nullptr;
  for (Light* l : FindObjectsOfType<Light>())
    if (l->isActiveAndEnabled()) {
      sun = l;
      break;
    }
  std::vector<ParticleSystem*> particles;
  for (ParticleSystem* p : FindObjectsOfType<ParticleSystem>())
    if (p->isActiveAndEnabled() && p->particleCount() > 0) particles.push_back(p);

  std::vector<Camera*> cams;
  for (Camera* c : FindObjectsOfType<Camera>())
    if (c->isActiveAndEnabled()) cams.push_back(c);
  std::stable_sort(cams.begin(), cams.end(),
                   [](Camera* a, Camera* b) { return a->depth < b->depth; });

  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
  if (cams.empty()) {
    glViewport(0, 0, sceneWidth, sceneHeight);
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (Camera* c : cams) RenderCamera(*c, dynamics, sun, particles);
  Composite();
  return true;
}

RenderSystem& RenderSystem::Instance() {
  static RenderSystem* instance = new RenderSystem();  // outlives static destruction order
  return *instance;
}

RenderSystem::RenderSystem() : _impl(std::make_unique<Impl>()) {}
RenderSystem::~RenderSystem() = default;

void RenderSystem::Install() {
  if (_impl->installed) return;
  Engine::AddSystem(this);
  _impl->installed = true;
}

void RenderSystem::Uninstall() {
  if (!_impl->installed) return;
  Engine::RemoveSystem(this);
  _impl->installed = false;
}

void RenderSystem::SetWindowTarget(int width, int height) {
  _impl->target = Impl::Target::Window;
  _impl->width = std::max(1, width);
  _impl->height = std::max(1, height);
}

bool RenderSystem::SetOffscreenTarget(int width, int height, std::string& error) {
  Impl& s = *_impl;
  if (ContextGeneration() == 0) {
    error = "no graphics context is current";
    return false;
  }
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
    error = "offscreen size " + std::to_string(width) + "x" + std::to_string(height) +
            " is outside 1..8192";
    return false;
  }
  // The framebuffer is made at the first frame, when the quality in force is known: one made
  // now for another quality would only raise the run's peak memory.
  s.output.Release();
  s.scene.Release();
  s.width = width;
  s.height = height;
  s.target = Impl::Target::Offscreen;
  return true;
}

void RenderSystem::ReleaseGraphics() {
  _impl->ReleaseAll();
}

bool RenderSystem::hasTarget() const {
  return _impl->target != Impl::Target::None;
}
int RenderSystem::width() const {
  return _impl->width;
}
int RenderSystem::height() const {
  return _impl->height;
}
const FrameStats& RenderSystem::stats() const {
  return _impl->stats;
}

void RenderSystem::SetQuality(RenderQuality quality) {
  _impl->quality = quality;
}
RenderQuality RenderSystem::quality() const {
  return _impl->quality;
}
void RenderSystem::SetRenderScale(int percent) {
  _impl->scalePercent = std::clamp(percent, kMinRenderScale, kMaxRenderScale);
}
int RenderSystem::renderScale() const {
  return _impl->scalePercent;
}

void RenderSystem::RenderFrame() {
  Impl& s = *_impl;
  if (!s.Frame()) return;
  if (drawInterface) {
    glBindFramebuffer(GL_FRAMEBUFFER, s.OutputFbo());
    s.ui.Draw(s.width, s.height, s.stats);
  }
  if (s.sceneLoaded) {
    // Loading the scene and uploading it leave freed memory scattered over the heap; give
    // it back now rather than carry it through the level.
    s.sceneLoaded = false;
    glFinish();
#ifdef __GLIBC__
    malloc_trim(0);
#endif
  }
}

void RenderSystem::Render() {
  RenderFrame();
}

void RenderSystem::OnReset() {
  _impl->statics.Clear();
  _impl->statics.ForgetMoved();
  RenderSettings::Reset();
}

void RenderSystem::OnSceneLoaded() {
  _impl->statics.ForgetMoved();
  _impl->sceneLoaded = true;
}

bool RenderSystem::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  Impl& s = *_impl;
  if (s.target == Impl::Target::None || ContextGeneration() == 0) return false;
  width = s.width;
  height = s.height;
  if (s.target == Impl::Target::Offscreen) {
    if (!s.output.drawFbo()) return false;
    s.output.Resolve();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.output.readFbo());
  } else {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  }
  rgba.resize(static_cast<size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // GL rows start at the bottom; images start at the top.
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(y * row),
                     rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                     rgba.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the frame is opaque
  return true;
}

bool SaveScreenshot(const std::string& path, std::string& error) {
  RenderSystem& rs = RenderSystem::Instance();
  if (!rs.hasTarget()) {
    error = "no frame to save: nothing is being rendered";
    return false;
  }
  rs.RenderFrame();
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  if (!rs.ReadPixels(px, w, h)) {
    error = "cannot read the frame back";
    return false;
  }
  return WritePng(path, w, h, px, error);
}

}  // namespace eng::render

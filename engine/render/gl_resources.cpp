/*
 * Keeps GPU copies of meshes and textures in step with their CPU data, and compiles shader
 * programs. Each copy records the context generation and the data version it was made from. Upload
 * returns it as it is when both match, refills it when only the version differs, and makes a new
 * one for another context. A generation must be set before anything is uploaded; while it is 0,
 * both uploads return empty-handed.
 */
#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/detail/gl.h"

namespace eng::render::detail {

namespace {
int g_generation = 0;
int g_counter = 0;
}  // namespace

int ContextGeneration() {
  return g_generation;
}
void SetContextGeneration(int generation) {
  g_generation = generation;
}
int NewContextGeneration() {
  // Counts from 1, leaving 0 for no context. The number takes effect only when passed to
  // SetContextGeneration.
  return ++g_counter;
}

GpuMesh::~GpuMesh() {
  // GL names mean something only in their own context; deleting them in a later one could destroy
  // unrelated objects with the same numbers.
  if (generation == 0 || generation != g_generation) return;  // its context is gone
  glDeleteVertexArrays(1, &vao);
  glDeleteBuffers(1, &vbo);
  glDeleteBuffers(1, &ibo);
}

GpuTexture::~GpuTexture() {
  if (generation == 0 || generation != g_generation) return;
  glDeleteTextures(1, &id);
}

GpuMesh* Upload(const Mesh& mesh) {
  if (mesh.vertexCount() == 0 || g_generation == 0) return nullptr;
  auto* gpu = dynamic_cast<GpuMesh*>(mesh.gpu.get());
  if (gpu && gpu->generation == g_generation && gpu->version == mesh.version()) return gpu;
  // Within the same context a changed mesh keeps its GL names and only has its buffers refilled.
  if (!gpu || gpu->generation != g_generation) {
    // This destroys an old copy, whose destructor makes no GL calls because its generation
    // differs.
    mesh.gpu = std::make_unique<GpuMesh>();
    gpu = static_cast<GpuMesh*>(mesh.gpu.get());
    gpu->generation = g_generation;
    glGenVertexArrays(1, &gpu->vao);
    glGenBuffers(1, &gpu->vbo);
    glGenBuffers(1, &gpu->ibo);
  }
  gpu->version = mesh.version();

  const auto& pos = mesh.vertices();
  const auto& nor = mesh.normals();
  const auto& uv = mesh.uv(0);
  const auto& col = mesh.colors();
  const size_t n = pos.size();
  std::vector<MeshVertex> verts(n);
  for (size_t i = 0; i < n; ++i) {
    MeshVertex& v = verts[i];
    v.px = pos[i].x;
    v.py = pos[i].y;
    v.pz = pos[i].z;
    // A normal, uv or colour array counts only when it has one entry per vertex; otherwise each
    // vertex gets an up normal, a zero uv or white.
    Vector3 nn = nor.size() == n ? nor[i] : Vector3(0, 1, 0);
    v.nx = nn.x;
    v.ny = nn.y;
    v.nz = nn.z;
    Vector2 t = uv.size() == n ? uv[i] : Vector2(0);
    v.u = t.x;
    v.v = t.y;
    Vector4 c = col.size() == n ? col[i] : Vector4(1);
    v.r = ToByte(c.r);
    v.g = ToByte(c.g);
    v.b = ToByte(c.b);
    v.a = ToByte(c.a);
  }
  std::vector<std::uint32_t> indices;
  indices.reserve(mesh.indexCount());
  gpu->submeshes.clear();
  for (int s = 0; s < mesh.subMeshCount(); ++s) {
    const auto& tris = mesh.GetTriangles(s);
    // All submeshes share one index buffer. The offset is taken before the submesh's indices are
    // added: after a first one of 6 indices, the second starts at byte 24.
    gpu->submeshes.push_back(
        {static_cast<GLsizei>(tris.size()), indices.size() * sizeof(std::uint32_t)});
    for (int i : tris) indices.push_back(static_cast<std::uint32_t>(i));
  }

  // Bound before the buffers, since the vertex array records the index buffer binding and the
  // attribute pointers.
  glBindVertexArray(gpu->vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu->vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(MeshVertex)),
               verts.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  SetVertexLayout(sizeof(MeshVertex), {{3, GL_FLOAT, offsetof(MeshVertex, px)},
                                       {3, GL_FLOAT, offsetof(MeshVertex, nx)},
                                       {2, GL_FLOAT, offsetof(MeshVertex, u)},
                                       {4, GL_UNSIGNED_BYTE, offsetof(MeshVertex, r)}});
  // Unbound so that later index buffer bindings do not change this mesh.
  glBindVertexArray(0);
  return gpu;
}

void SetVertexLayout(GLsizei stride, std::initializer_list<VertexAttribute> attributes) {
  GLuint index = 0;
  for (const VertexAttribute& a : attributes) {
    glEnableVertexAttribArray(index);
    // Each pointer captures the array buffer bound now, so the caller binds the vertex array and
    // the buffer first. Bytes are normalised: 255 reads as 1.0.
    glVertexAttribPointer(index, a.components, a.type,
                          a.type == GL_UNSIGNED_BYTE ? GL_TRUE : GL_FALSE, stride,
                          reinterpret_cast<void*>(a.offset));
    ++index;
  }
}

GLuint Upload(const Texture2D& tex) {
  if (g_generation == 0) return 0;
  auto* gpu = dynamic_cast<GpuTexture*>(tex.gpu.get());
  // Returns without binding; callers must bind the texture themselves rather than count on the
  // upload having done it.
  if (gpu && gpu->generation == g_generation && gpu->version == tex.version()) return gpu->id;
  if (!gpu || gpu->generation != g_generation) {
    tex.gpu = std::make_unique<GpuTexture>();
    gpu = static_cast<GpuTexture*>(tex.gpu.get());
    gpu->generation = g_generation;
    glGenTextures(1, &gpu->id);
  }
  gpu->version = tex.version();
  glBindTexture(GL_TEXTURE_2D, gpu->id);
  // Rows are tightly packed. The default alignment of 4 would misread single-channel rows whose
  // width is not a multiple of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const int w = tex.width(), h = tex.height();
  const auto& px = tex.pixels();
  // Rows go bottom-up so that v = 0 is the bottom of the image, as meshes expect.
  if (tex.singleChannel) {
    std::vector<std::uint8_t> r(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        r[static_cast<size_t>(h - 1 - y) * w + x] = px[(static_cast<size_t>(y) * w + x) * 4];
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, r.data());
  } else {
    // Row by row, so no flipped copy of a large atlas is ever made.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    const size_t row = static_cast<size_t>(w) * 4;
    // Image row 0 goes to texture row h - 1, the top.
    for (int y = 0; y < h; ++y)
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, h - 1 - y, w, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                      &px[static_cast<size_t>(y) * row]);
  }
  // Must follow the last use of px.
  tex.ReleaseUploadedPixels();
  bool mips = tex.filterMode == FilterMode::Trilinear;
  // Mipmaps are computed from level 0, so the pixels have to be in place first.
  if (mips) glGenerateMipmap(GL_TEXTURE_2D);
  GLint mag = tex.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  // A mipmap filter is chosen only when the levels exist; without them the texture would be
  // incomplete. Filter and wrap are set only here, so changing them takes effect with the next
  // upload.
  GLint min = mips ? GL_LINEAR_MIPMAP_LINEAR : mag;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  GLint wrap = tex.wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return gpu->id;
}

// Compiles both stages and links them. Any failure returns 0 with the stage and the driver's log
// in error, after deleting what was made so far; on success error is left untouched.
GLuint CompileProgram(const char* vertex, const char* fragment, std::string& error) {
  auto compile = [&](GLenum type, const char* src) -> GLuint {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char log[2048];
      glGetShaderInfoLog(s, sizeof log, nullptr, log);
      error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
      glDeleteShader(s);
      return 0;
    }
    return s;
  };
  GLuint vs = compile(GL_VERTEX_SHADER, vertex);
  if (!vs) return 0;
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragment);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Attached shaders are only marked for deletion and go away with the program, so this covers a
  // successful and a failed link alike.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string("link: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace eng::render::detail

// Renderer internals shared by its .cpp files: GL headers, GPU copies of meshes and
// textures, shader programs. Game code never includes this.
#pragma once

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace eng::render::detail {

/// Non-zero while a GL context is current on this thread; changes whenever the context
/// changes, so GPU copies made for an old context are made again instead of reused.
int ContextGeneration();
void SetContextGeneration(int generation);
int NewContextGeneration();

struct GpuMesh final : Mesh::Gpu {
  ~GpuMesh() override;
  int generation = 0;
  std::uint64_t version = 0;
  GLuint vao = 0, vbo = 0, ibo = 0;
  struct Range {
    GLsizei count;
    size_t offset;  // bytes into the index buffer
  };
  std::vector<Range> submeshes;
};

struct GpuTexture final : Texture2D::Gpu {
  ~GpuTexture() override;
  int generation = 0;
  std::uint64_t version = 0;
  GLuint id = 0;
};

/// The mesh's GPU copy, uploaded (again) when missing, stale or made for another context.
/// Null for a mesh with no vertices.
GpuMesh* Upload(const Mesh& mesh);
GLuint Upload(const Texture2D& texture);

// Interleaved vertex of meshes: position, normal, uv0, colour.
struct MeshVertex {
  float px, py, pz;
  float nx, ny, nz;
  float u, v;
  std::uint8_t r, g, b, a;
};

GLuint CompileProgram(const char* vertex, const char* fragment, std::string& error);

/// One attribute of an interleaved vertex: `components` values at `offset` bytes. Floats are
/// read as they are; unsigned bytes (colours) as 0..1.
struct VertexAttribute {
  GLint components;
  GLenum type;  // GL_FLOAT or GL_UNSIGNED_BYTE
  std::size_t offset;
};
/// Points attributes 0, 1, ... of the bound vertex array at the bound array buffer.
void SetVertexLayout(GLsizei stride, std::initializer_list<VertexAttribute> attributes);

/// A colour channel (0..1, clamped) as a byte, rounded.
inline std::uint8_t ToByte(float channel) {
  return static_cast<std::uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
}

/// Turns normals the way `model` turns surfaces (inverse transpose of its 3x3 part).
inline Matrix3x3 NormalMatrix(const Matrix4x4& model) {
  return glm::transpose(glm::inverse(Matrix3x3(model)));
}

}  // namespace eng::render::detail

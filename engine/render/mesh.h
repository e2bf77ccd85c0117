// Mesh: vertex arrays, submeshes of triangles, bounds. Plain CPU data; the renderer uploads
// it to the GPU lazily at its first draw, so meshes work with no graphics context at all
// (headless runs, the track builder, the tools).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/bounds.h"

namespace eng {

class Mesh {
 public:
  static constexpr int kMaxUVChannels = 8;

  Mesh() = default;
  explicit Mesh(std::string meshName) : name(std::move(meshName)) {}
  /// A deep copy of the data with a new identity and no GPU upload.
  Mesh(const Mesh& o);
  Mesh& operator=(const Mesh&) = delete;
  ~Mesh();
  /// Same as the copy constructor, as a shared mesh.
  std::shared_ptr<Mesh> Clone() const { return std::make_shared<Mesh>(*this); }

  std::string name;

  // Vertex arrays. Each getter returns the mesh's own array (no copy); setters take theirs by
  // value. Arrays other than vertices are either empty or vertexCount() long.
  const std::vector<Vector3>& vertices() const { return _vertices; }
  const std::vector<Vector3>& normals() const { return _normals; }
  const std::vector<Vector4>& tangents() const { return _tangents; }  // w = bitangent sign
  const std::vector<Vector4>& colors() const { return _colors; }
  /// Texture coordinates of channel 0..7 (empty for a bad channel).
  const std::vector<Vector2>& uv(int channel = 0) const;
  int vertexCount() const { return static_cast<int>(_vertices.size()); }

  void SetVertices(std::vector<Vector3> v);
  void SetNormals(std::vector<Vector3> n);
  void SetTangents(std::vector<Vector4> t);
  void SetColors(std::vector<Vector4> c);
  /// Logs an error and keeps the old channel for a channel outside 0..7.
  void SetUVs(int channel, std::vector<Vector2> uv);

  // Submeshes: one triangle index list each, drawn with the renderer's material of the same index.
  int subMeshCount() const { return static_cast<int>(_submeshes.size()); }
  /// Grows with empty submeshes or drops the last ones.
  void SetSubMeshCount(int count);
  /// Indices of submesh `submesh` (empty for a bad index).
  const std::vector<int>& GetTriangles(int submesh) const;
  /// All submeshes' indices, concatenated (a copy).
  std::vector<int> triangles() const;
  int indexCount() const;
  /// Sets a submesh's indices (grows subMeshCount as needed). Refused with a logged error when
  /// the count is not a multiple of 3 or an index is outside the vertex arrays.
  bool SetTriangles(std::vector<int> indices, int submesh = 0, bool calculateBounds = true);

  const Bounds& bounds() const { return _bounds; }
  void SetBounds(const Bounds& b) { _bounds = b; }
  void RecalculateBounds();
  /// Smooth normals from the triangles (area weighted).
  void RecalculateNormals();
  /// Tangents from uv channel 0 and the normals (both needed; otherwise nothing happens).
  void RecalculateTangents();
  /// Empties every array and submesh.
  void Clear();

  /// Changes whenever the data changes; the renderer re-uploads when it differs.
  std::uint64_t version() const { return _version; }

  // Renderer internals: the GPU copy, opaque here.
  struct Gpu {
    virtual ~Gpu() = default;
  };
  mutable std::unique_ptr<Gpu> gpu;

 private:
  void Touch();
  std::vector<Vector3> _vertices;
  std::vector<Vector3> _normals;
  std::vector<Vector4> _tangents;
  std::vector<Vector4> _colors;
  std::array<std::vector<Vector2>, kMaxUVChannels> _uv;
  std::vector<std::vector<int>> _submeshes;
  Bounds _bounds;
  std::uint64_t _version = 0;
};

}  // namespace eng

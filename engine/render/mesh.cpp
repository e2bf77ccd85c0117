/*
 * Stores vertex arrays and triangle lists on the CPU and derives bounds, normals and tangents from
 * them. Each change to the arrays or submeshes takes a fresh version number through Touch, which
 * tells the renderer that its upload is stale. Vertices go in first, because SetTriangles checks
 * indices against them; RecalculateTangents needs uv channel 0 and normals in place. Setting
 * vertices leaves bounds, normals and tangents as they were until they are recalculated.
 */
#include "engine/render/mesh.h"

#include <atomic>

#include "engine/core/log.h"

namespace eng {

namespace {
// One atomic counter serves all meshes, so a copy never shares its source's number. It starts at
// 1; a mesh that was never changed stays at 0.
std::uint64_t NextVersion() {
  static std::atomic<std::uint64_t> counter{1};
  return counter++;
}
const std::vector<int> kNoIndices;
const std::vector<Vector2> kNoUV;
}  // namespace

Mesh::Mesh(const Mesh& o)
    : name(o.name),
      _vertices(o._vertices),
      _normals(o._normals),
      _tangents(o._tangents),
      _colors(o._colors),
      _uv(o._uv),
      _submeshes(o._submeshes),
      _bounds(o._bounds),
      _version(NextVersion()) {}

Mesh::~Mesh() = default;

void Mesh::Touch() {
  _version = NextVersion();
}

const std::vector<Vector2>& Mesh::uv(int channel) const {
  if (channel < 0 || channel >= kMaxUVChannels) return kNoUV;
  return _uv[channel];
}

void Mesh::SetVertices(std::vector<Vector3> v) {
  _vertices = std::move(v);
  Touch();
}
void Mesh::SetNormals(std::vector<Vector3> n) {
  _normals = std::move(n);
  Touch();
}
void Mesh::SetTangents(std::vector<Vector4> t) {
  _tangents = std::move(t);
  Touch();
}
void Mesh::SetColors(std::vector<Vector4> c) {
  _colors = std::move(c);
  Touch();
}
void Mesh::SetUVs(int channel, std::vector<Vector2> uv) {
  if (channel < 0 || channel >= kMaxUVChannels) {
    Log::Error("Mesh '" + name + "': uv channel " + std::to_string(channel) +
               " is outside 0..7; the channel was not set");
    return;
  }
  _uv[channel] = std::move(uv);
  Touch();
}

void Mesh::SetSubMeshCount(int count) {
  _submeshes.resize(static_cast<size_t>(std::max(0, count)));
  Touch();
}

const std::vector<int>& Mesh::GetTriangles(int submesh) const {
  if (submesh < 0 || submesh >= subMeshCount()) return kNoIndices;
  return _submeshes[submesh];
}

std::vector<int> Mesh::triangles() const {
  std::vector<int> all;
  all.reserve(indexCount());
  for (auto& s : _submeshes) all.insert(all.end(), s.begin(), s.end());
  return all;
}

int Mesh::indexCount() const {
  size_t n = 0;
  for (auto& s : _submeshes) n += s.size();
  return static_cast<int>(n);
}

// All checks run before anything is stored, so a refused call leaves the mesh as it was. An empty
// list passes and empties the submesh. Setting submesh 2 on a mesh with none creates 0 and 1
// empty.
bool Mesh::SetTriangles(std::vector<int> indices, int submesh, bool calculateBounds) {
  if (submesh < 0) {
    Log::Error("Mesh '" + name + "': negative submesh index; triangles not set");
    return false;
  }
  if (indices.size() % 3 != 0) {
    Log::Error("Mesh '" + name + "': " + std::to_string(indices.size()) +
               " indices is not a whole number of triangles; submesh " + std::to_string(submesh) +
               " not set");
    return false;
  }
  for (int i : indices) {
    if (i < 0 || i >= vertexCount()) {
      Log::Error("Mesh '" + name + "': index " + std::to_string(i) + " is outside the " +
                 std::to_string(vertexCount()) + " vertices; submesh " + std::to_string(submesh) +
                 " not set");
      return false;
    }
  }
  if (submesh >= subMeshCount()) _submeshes.resize(submesh + 1);
  _submeshes[submesh] = std::move(indices);
  if (calculateBounds) RecalculateBounds();
  Touch();
  return true;
}

// Spans every vertex, used by a triangle or not. The version stays the same, since bounds are not
// part of the vertex or index data.
void Mesh::RecalculateBounds() {
  if (_vertices.empty()) {
    _bounds = Bounds{};
    return;
  }
  Vector3 mn = _vertices[0], mx = _vertices[0];
  for (auto& v : _vertices) {
    mn = glm::min(mn, v);
    mx = glm::max(mx, v);
  }
  _bounds = Bounds::FromMinMax(mn, mx);
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> n(_vertices.size(), Vector3(0));
  for (auto& s : _submeshes)
    for (size_t i = 0; i + 2 < s.size(); i += 3) {
      Vector3 a = _vertices[s[i]], b = _vertices[s[i + 1]], c = _vertices[s[i + 2]];
      // Clockwise front faces (left-handed): (b - a) x (c - a) points out of the front.
      Vector3 f = glm::cross(b - a, c - a);
      // The cross product is added unnormalized: its length is twice the triangle's area, so
      // larger triangles pull a shared vertex's normal further. Vertices duplicated at one
      // position are summed apart, which keeps hard edges.
      n[s[i]] += f;
      n[s[i + 1]] += f;
      n[s[i + 2]] += f;
    }
  for (auto& v : n) v = Normalized(v);
  _normals = std::move(n);
  Touch();
}

void Mesh::RecalculateTangents() {
  const auto& uv0 = _uv[0];
  if (uv0.size() != _vertices.size() || _normals.size() != _vertices.size()) return;
  std::vector<Vector3> t(_vertices.size(), Vector3(0)), b(_vertices.size(), Vector3(0));
  for (auto& s : _submeshes)
    for (size_t i = 0; i + 2 < s.size(); i += 3) {
      int i0 = s[i], i1 = s[i + 1], i2 = s[i + 2];
      Vector3 e1 = _vertices[i1] - _vertices[i0], e2 = _vertices[i2] - _vertices[i0];
      Vector2 d1 = uv0[i1] - uv0[i0], d2 = uv0[i2] - uv0[i0];
      float det = d1.x * d2.y - d2.x * d1.y;
      // The triangle has no area in uv space, so no direction follows from it and the division
      // below would blow up.
      if (std::abs(det) < 1e-12f) continue;
      float r = 1.0f / det;
      // Solves e1 = d1.x * T + d1.y * B and the same for e2. With e1 (0,0,1), e2 (1,0,1), d1 (0,1)
      // and d2 (1,1), det is -1, sdir is (1,0,0) and tdir is (0,0,1).
      Vector3 sdir = (e1 * d2.y - e2 * d1.y) * r;
      Vector3 tdir = (e2 * d1.x - e1 * d2.x) * r;
      for (int k : {i0, i1, i2}) {
        t[k] += sdir;
        b[k] += tdir;
      }
    }
  std::vector<Vector4> out(_vertices.size());
  for (size_t i = 0; i < _vertices.size(); ++i) {
    Vector3 n = _normals[i];
    Vector3 tt = Normalized(t[i] - n * glm::dot(n, t[i]));
    // A unit vector has squared length 1, so less than 0.5 means no usable tangent was gathered.
    // Any direction across the normal will do then; right replaces up for a near vertical normal,
    // whose cross product with up would vanish.
    if (SqrMagnitude(tt) < 0.5f)
      tt = Normalized(glm::cross(n, std::abs(n.y) < 0.9f ? vec3::up : vec3::right));
    // The sign records whether cross(n, tt) runs along v or against it. In the example above, with
    // normal (0,1,0), the cross product is (0,0,-1) against a tdir of (0,0,1), so w is -1.
    float w = glm::dot(glm::cross(n, tt), b[i]) < 0.0f ? -1.0f : 1.0f;
    out[i] = Vector4(tt, w);
  }
  _tangents = std::move(out);
  Touch();
}

void Mesh::Clear() {
  _vertices.clear();
  _normals.clear();
  _tangents.clear();
  _colors.clear();
  for (auto& u : _uv) u.clear();
  _submeshes.clear();
  _bounds = Bounds{};
  Touch();
}

}  // namespace eng

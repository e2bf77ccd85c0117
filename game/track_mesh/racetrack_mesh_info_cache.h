// Measurements of templates and the vertex data of template meshes, made once and shared by
// every copy. Entries are never refreshed: a template or mesh edited after its first use keeps
// its old entry until Clear.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/math.h"

namespace eng {
class Mesh;
}

namespace game {

class RacetrackMeshTemplate;

class RacetrackMeshInfoCache {
 public:
  /// The template-space Z extent of a template's measuring mesh: the first render mesh (on an
  /// active object) of its continuous subtrees.
  class TemplateInfo {
   public:
    TemplateInfo() = default;
    /// Measures `t`, and checks every render mesh of its continuous subtrees against the limits
    /// of the warp (a normal per vertex; a texture coordinate per vertex where a generator claims
    /// faces). Logs what it finds wrong, with the template's name.
    explicit TemplateInfo(const RacetrackMeshTemplate& t);

    float MinZ = 0.0f;
    float MaxZ = 0.0f;
    float Length = 0.0f;  // MaxZ - MinZ: path distance one unscaled copy covers
    /// Why copies of this template cannot be laid; empty when they can.
    std::string Problem;

    /// Usable by the planner: no problem and a positive, finite Length.
    bool CanBeLaid() const;
    /// MinZ, MaxZ and Length of `vertices` mapped by `m`; zeros for no vertices.
    void Measure(std::span<const eng::Vector3> vertices, const eng::Matrix4x4& m);
  };

  /// A template mesh's own data, copied when the entry is made.
  class VertexInfo {
   public:
    VertexInfo() = default;
    explicit VertexInfo(const eng::Mesh& mesh);
    std::vector<eng::Vector3> Vertices;  // mesh space
    std::vector<eng::Vector3> Normals;   // may be empty
    std::vector<eng::Vector2> UV;        // first channel; may be empty
  };

  /// The process-wide cache the builder's track entry points use.
  static RacetrackMeshInfoCache& Instance();

  /// The entry of `t`, measured on first request; null for null.
  std::shared_ptr<const TemplateInfo> GetTemplateInfo(const RacetrackMeshTemplate* t);
  /// The entry of `mesh`, copied on first request; null for null.
  std::shared_ptr<const VertexInfo> GetMeshVertexInfo(const std::shared_ptr<const eng::Mesh>& mesh);
  void Clear();

 private:
  struct MeshEntry {
    std::weak_ptr<const eng::Mesh> mesh;  // tells a freed mesh from a new one at its address
    std::shared_ptr<const VertexInfo> info;
  };
  std::unordered_map<eng::ObjectId, std::shared_ptr<const TemplateInfo>> templateInfo;
  std::unordered_map<const eng::Mesh*, MeshEntry> vertexInfo;
};

using TemplateInfo = RacetrackMeshInfoCache::TemplateInfo;
using VertexInfo = RacetrackMeshInfoCache::VertexInfo;

}  // namespace game

// The track mesh builder: lays template copies along a track's path and keeps them up to date.
// Stateless; every operation is static.
//
// Sections (each in its own source file):
//   [Lifecycle]   Build, Update, PositionCurves, CalculateRuntimeInfo, GetCurveRange
//   racetrack_builder.cpp [Planning]    GetTemplateCopyParams, ActivateTemplateSpacingGroups
//   racetrack_builder_plan.cpp [Widening]    GetWidenRangeForSubtree, GetWidenRangeForMesh
//   racetrack_builder_widen.cpp [Warping]     CloneMesh, WarpMeshToCurves
//   racetrack_builder_warp.cpp [Production]  CreateMeshTemplateCopy,
//   CreateMeshTemplateCopySpacedItems,
//                 DeleteTemplateCopies racetrack_builder_copy.cpp
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "game/track/racetrack.h"
#include "game/track/racetrack_path.h"
#include "game/track_mesh/racetrack_mesh_info_cache.h"
#include "game/track_mesh/racetrack_spacing_group_state.h"
#include "game/track_mesh/racetrack_template_copy_params.h"
#include "game/track_mesh/racetrack_template_copy_planner.h"
#include "game/track_mesh/racetrack_widen_ranges.h"

namespace eng {
class Component;
class GameObject;
class Mesh;
}  // namespace eng

namespace game {

class RacetrackCurve;
class RacetrackMeshTemplate;
class RacetrackUVGenerator;

class RacetrackBuilder {
 public:
  /// First and last curve covered by a path section.
  struct CurveRange {
    int StartIndex = 0;
    int EndIndex = 0;
  };

  // [Lifecycle] -----------------------------------------------------------------------

  /// Deletes the track's template copies and produces them anew. False (and nothing changed)
  /// when a curve names a template that does not exist or cannot be laid; errors are logged.
  static bool Build(Racetrack& track, bool generateSecondaryUVs);
  static bool Build(const std::vector<RacetrackCurve*>& curves,
                    const std::shared_ptr<const RacetrackPath>& path,
                    const eng::Matrix4x4& worldFromTrack, bool removeInternalFaces,
                    bool generateSecondaryUVs, RacetrackMeshInfoCache& meshCache);
  /// Produces only what changed: copies whose hashes still match keep their meshes and are
  /// moved. Writes "{created} template copies created, {kept} unmodified, {spaced} spaced items
  /// only" to the track's LastUpdateMsg. False (nothing changed) as for Build.
  static bool Update(Racetrack& track);
  static bool Update(const std::vector<RacetrackCurve*>& curves,
                     const std::shared_ptr<const RacetrackPath>& path,
                     const eng::Matrix4x4& worldFromTrack, bool removeInternalFaces,
                     RacetrackMeshInfoCache& meshCache, std::string& msg);
  /// Places each curve's object at the start of its stretch of path and sets its Index.
  static void PositionCurves(const std::vector<RacetrackCurve*>& curves, const RacetrackPath& path);
  /// Fills the track's CurveInfos.
  static void CalculateRuntimeInfo(Racetrack& track);
  /// One record per curve, in track space.
  static std::vector<CurveRuntimeInfo> CalculateRuntimeInfo(
      const std::vector<RacetrackCurve*>& curves, const RacetrackPath& path, float respawnZOffset,
      float respawnHeight);
  static CurveRange GetCurveRange(const RacetrackPathSection& p);
  /// Makes every new track compute its CurveInfos with CalculateRuntimeInfo. Every program that
  /// creates tracks calls it on start-up (a static initializer would be dropped by the linker
  /// from a program that never calls the builder).
  static void InstallRuntimeInfoCalculator();
  /// True when every template the curves name exists and can be laid; logs each one that cannot.
  static bool CheckTemplates(const std::vector<RacetrackCurve*>& curves,
                             RacetrackMeshInfoCache& meshCache);

  // [Planning] ------------------------------------------------------------------------

  /// The lazy sequence of planned copies (see RacetrackTemplateCopyPlanner).
  static RacetrackTemplateCopyPlanner GetTemplateCopyParams(
      const std::vector<RacetrackCurve*>& curves, const std::shared_ptr<const RacetrackPath>& path,
      RacetrackMeshInfoCache& meshCache, bool removeInternalFaces);
  /// Updates the 16 series for a newly current template (null: none). A slot the template uses
  /// again keeps its phase; a newly used slot starts its series at meshZOffset.
  static void ActivateTemplateSpacingGroups(const RacetrackMeshTemplate* meshTemplate,
                                            RacetrackSpacingGroupStates& spacingGroups,
                                            float meshZOffset, float segmentLength);
  /// The template a curve names, or null (also for a path that resolves to no template).
  static RacetrackMeshTemplate* TemplateOf(const RacetrackCurve& curve);

  // [Widening] ------------------------------------------------------------------------

  using Ranges = RacetrackWidenRanges::Ranges;
  /// The widen ranges governing `subtree` (a component of the template), in template space:
  /// the nearest RacetrackWidenRanges at or above it within the template, else Ranges::zero.
  static Ranges GetWidenRangeForSubtree(const RacetrackMeshTemplate& meshTemplate,
                                        const eng::Component& subtree);
  /// The ranges governing a mesh-holding component `mesh` inside `subtreeCopy`, the clone of the
  /// template's continuous `subtree`: the nearest one within the clone, else the subtree's
  /// (`subtreeRanges` when the caller has it already, as for every mesh of one clone).
  static Ranges GetWidenRangeForMesh(const RacetrackMeshTemplate& meshTemplate,
                                     const eng::Component& subtree,
                                     const eng::GameObject& subtreeCopy,
                                     const eng::Component& mesh,
                                     const Ranges* subtreeRanges = nullptr);

  // [Warping] -------------------------------------------------------------------------

  /// A deep copy named after the source + " clone"; rewriting it leaves the source untouched.
  static std::shared_ptr<eng::Mesh> CloneMesh(const eng::Mesh& src);
  /// Rewrites `mesh` (a clone still holding the template mesh's data) bent onto `path`: template
  /// Z becomes path distance, X is widened and becomes the sideways offset, Y the height.
  /// Reads the template's data from `vertexInfo`, never from the clone.
  static void WarpMeshToCurves(eng::Mesh& mesh, const TemplateInfo& templateInfo,
                               const VertexInfo& vertexInfo, const RacetrackPathSection& path,
                               float zScale, const eng::Matrix4x4& templateFromMesh,
                               const eng::Matrix4x4& meshFromWorld,
                               const eng::Matrix4x4& worldFromTrack,
                               const Ranges& horizontalExtRanges, bool isCollisionMesh,
                               std::span<RacetrackUVGenerator* const> uvGenerators,
                               bool removeStartInternalFaces, bool removeEndInternalFaces,
                               float internalFaceZThreshold);

  /// Drops the path lookups kept from earlier warps (a mesh warped again with the same path and
  /// matrices reuses them); for measuring a warp from scratch.
  static void ForgetPathLookups();
  /// The vertices of a collision mesh (`name`, for messages) bent as WarpMeshToCurves bends
  /// a collision mesh's, with no mesh made; the vertices as they are when there is no path.
  static std::vector<eng::Vector3> WarpCollisionVertices(
      std::span<const eng::Vector3> vertices, const TemplateInfo& templateInfo,
      const RacetrackPathSection& path, float zScale, const eng::Matrix4x4& templateFromMesh,
      const eng::Matrix4x4& meshFromWorld, const eng::Matrix4x4& worldFromTrack,
      const Ranges& horizontalExtRanges, const std::string& name);

  // [Production] ----------------------------------------------------------------------

  /// Builds one copy under the record's curve, its hashes computed from the record. Returns
  /// the copy's root object.
  static eng::GameObject* CreateMeshTemplateCopy(const RacetrackTemplateCopyParams& p,
                                                 RacetrackMeshInfoCache& meshCache,
                                                 bool generateSecondaryUVs,
                                                 const eng::Matrix4x4& worldFromTrack);
  static eng::GameObject* CreateMeshTemplateCopy(const RacetrackTemplateCopyParams& p,
                                                 RacetrackMeshInfoCache& meshCache,
                                                 bool generateSecondaryUVs,
                                                 const eng::Matrix4x4& worldFromTrack,
                                                 std::int32_t hash, std::int32_t spacingGroupsHash);
  /// Places the record's spaced items under an existing copy root.
  static void CreateMeshTemplateCopySpacedItems(eng::GameObject& templateCopy,
                                                const RacetrackTemplateCopyParams& p,
                                                const eng::Matrix4x4& worldFromTrack);
  /// Destroys every produced copy below the curves (through the host services).
  static void DeleteTemplateCopies(const std::vector<RacetrackCurve*>& curves);

  /// Most spaced items one copy places; beyond it placing stops with an error.
  static constexpr int kMaxSpacedItemsPerCopy = 10000;
  /// Tag of the objects whose collision meshes were warped: the drivable road.
  static constexpr const char* kRoadTag = "Road";
};

}  // namespace game

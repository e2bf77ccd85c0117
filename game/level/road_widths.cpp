/*
 * Works out the road's edges once per curve and answers width queries from that list. The
 * constructor asks EdgesOf for each curve's template, which prefers the widen ranges and falls
 * back to the mesh bounds. At then finds the curve under a distance and applies the widening there
 * to the stored edges.
 */
#include "game/level/road_widths.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/mesh_filter.h"
#include "game/track/racetrack.h"
#include "game/track/racetrack_curve.h"
#include "game/track/racetrack_path.h"
#include "game/track_mesh/racetrack_builder.h"
#include "game/track_mesh/racetrack_continuous.h"
#include "game/track_mesh/racetrack_mesh_template.h"

namespace game {

namespace {

/// The sideways extent of the road's mesh; the default edges when it has none.
RoadWidths::Edges MeshExtent(const RacetrackMeshTemplate& t, const RacetrackContinuous& road) {
  RoadWidths::Edges e;
  const auto* filter = road.gameObject()->GetComponentInChildren<eng::MeshFilter>();
  if (!filter || !filter->mesh()) return e;
  const eng::Matrix4x4 m = t.GetTemplateFromSubtreeMatrix(*filter);
  const eng::Bounds& b = filter->mesh()->bounds();
  e.Left = 1e9f;
  e.Right = -1e9f;
  // Each bit of k picks min or max on one axis; k = 5 takes max x, min y, max z. All eight corners
  // are needed because the matrix may turn the box.
  for (int k = 0; k < 8; ++k) {
    const eng::Vector3 corner(k & 1 ? b.max().x : b.min().x, k & 2 ? b.max().y : b.min().y,
                              k & 4 ? b.max().z : b.min().z);
    const float x = eng::MultiplyPoint3x4(m, corner).x;
    e.Left = std::min(e.Left, x);
    e.Right = std::max(e.Right, x);
  }
  return e;
}

}  // namespace

RoadWidths::Edges RoadWidths::EdgesOf(const RacetrackMeshTemplate& meshTemplate) {
  const std::vector<RacetrackContinuous*> subtrees =
      meshTemplate.FindSubtrees<RacetrackContinuous>();
  if (subtrees.empty()) return {};
  const Ranges r = RacetrackBuilder::GetWidenRangeForSubtree(meshTemplate, *subtrees.front());
  // Ranges that span no width, such as 0 to 0, cannot give edges.
  if (r.Left.X0 >= r.Right.X1) return MeshExtent(meshTemplate, *subtrees.front());
  return {r.Left.X0, r.Right.X1, r};
}

RoadWidths::RoadWidths(const Racetrack& track) {
  // A curve before any template (or naming one that cannot be found, when the road could
  // not be built) keeps the default edges.
  Edges current;
  for (const RacetrackCurve* curve : track.Curves()) {
    if (!curve->Template.empty())
      if (const RacetrackMeshTemplate* t = RacetrackBuilder::TemplateOf(*curve))
        current = EdgesOf(*t);
    // Pushed for every curve, even one without a template, so that positions in the list match the
    // curve index used by At.
    _edges.push_back(current);
    // Left edges lie at negative x, so the sign is flipped: -4 and 4 both count as 4.
    _widest = std::max({_widest, -current.Left, current.Right});
  }
}

eng::Vector2 RoadWidths::At(const RacetrackPath& path, float distance) const {
  float segZ = 0;
  const RacetrackSegmentPtr seg = path.GetSegmentAndOffset(distance, segZ);
  const RacetrackCurve* curve = seg->Curve.Get();
  // A segment without a curve, or a negative index, uses the first entry; an index past the list
  // gets the default edges.
  const size_t i = curve ? static_cast<size_t>(std::max(curve->Index, 0)) : 0;
  const Edges e = i < _edges.size() ? _edges[i] : Edges{};
  const RacetrackWidening w = seg->GetWidening(segZ);
  return {-e.Widen.Apply(e.Left, w), e.Widen.Apply(e.Right, w)};
}

}  // namespace game

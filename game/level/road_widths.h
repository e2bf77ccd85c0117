// How wide the road is along a track: each curve's road template says where its road's edges
// are, and the curve's widening moves them as it moves the road mesh. Everything a level puts
// across the road (pads, revive points, the finish, death areas beside it) reads it here.
#pragma once

#include <vector>

#include "engine/math/math.h"
#include "game/track_mesh/racetrack_widen_ranges.h"

namespace game {

class Racetrack;
class RacetrackMeshTemplate;
class RacetrackPath;

class RoadWidths {
 public:
  using Ranges = RacetrackWidenRanges::Ranges;

  /// A road's edges in template space and how the widening moves them.
  struct Edges {
    float Left = -4, Right = 4;
    Ranges Widen = Ranges::zero;
  };

  /// The road of `track` as its curves name templates (a curve without one keeps the previous).
  explicit RoadWidths(const Racetrack& track);

  /// The edges of a template's road: the outer ends (Left.X0, Right.X1) of the widen ranges
  /// of its road surface (its first continuous subtree), moved by the widening as its mesh
  /// is. A road without widen ranges has the sideways extent of its mesh.
  static Edges EdgesOf(const RacetrackMeshTemplate& meshTemplate);

  /// Half widths of the road to the left (x) and right (y) of the centre line `distance`
  /// metres along `path`.
  eng::Vector2 At(const RacetrackPath& path, float distance) const;
  /// The largest half width before widening, on either side, of any template on the track.
  float Widest() const { return _widest; }

 private:
  std::vector<Edges> _edges;  // per curve index
  float _widest = 0;
};

}  // namespace game

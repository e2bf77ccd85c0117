// LevelPath: the road's centre line of a level, from the start to past the finish, for
// whatever needs to follow the road (the autopilot).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace game {

class LevelPath : public eng::Component {
  ENG_COMPONENT(LevelPath)
 public:
  /// The centre line as a polyline in this object's space; fewer than two points is no road.
  void SetPoints(std::vector<eng::Vector3> points);
  const std::vector<eng::Vector3>& Points() const { return _points; }
  float Length() const { return _distances.empty() ? 0.0f : _distances.back(); }

  /// Metres along the line to the point of the line nearest `world`.
  float DistanceAt(eng::Vector3 world) const;
  /// The world point `s` metres along; before the start and past the end the first and
  /// last segments go straight on.
  eng::Vector3 PointAt(float s) const;

 private:
  std::vector<eng::Vector3> _points;
  std::vector<float> _distances;  // along the line at each point
};

}  // namespace game

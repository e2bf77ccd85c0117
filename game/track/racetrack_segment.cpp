/*
 * Evaluates a segment by linear interpolation towards the next one, and hashes its shape once,
 * replaying the kept result as one hasher step.
 */
#include "game/track/racetrack_segment.h"

#include <glm/gtc/matrix_transform.hpp>

namespace game {

eng::Matrix4x4 RacetrackSegment::GetSegmentToTrack(float segZ) const {
  float c = segZ / Length;
  eng::Vector3 p = Position + PositionDelta * c;
  eng::Vector3 d = Direction + DirectionDelta * c;
  // The shift by -segZ acts first: a template point at z = segZ comes to z = 0, the cross-section
  // at p, instead of being moved along the road twice.
  return eng::TRS(p, eng::Euler(d), eng::vec3::one) *
         glm::translate(eng::Matrix4x4(1.0f), eng::Vector3(0.0f, 0.0f, -segZ));
}

RacetrackWidening RacetrackSegment::GetWidening(float segZ) const {
  return Widening + WideningDelta * (segZ / Length);
}

Hasher& RacetrackSegment::CalcHash(Hasher& hash) const {
  if (!_shapeHash.Known) {
    Hasher h(0);  // from 0 the result is the step's add
    h.RoundedFloat(Length).RoundedFloat(Direction.x).RoundedFloat(Direction.z);
    h.Vector3(DirectionDelta);
    Widening.CalcHash(h);
    WideningDelta.CalcHash(h);
    _shapeHash.Mul = h.Scale();
    _shapeHash.Add = static_cast<std::uint32_t>(h.Hash());
    _shapeHash.Known = true;
  }
  return hash.Step(_shapeHash.Mul, _shapeHash.Add);
}

}  // namespace game

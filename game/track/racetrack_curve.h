// One curve of a track, on a direct child of the track's object: an arc of a given length
// turning by given angles, or a Bezier curve to a given end point.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "game/track/racetrack_enums.h"
#include "game/track/racetrack_widening.h"

namespace eng {
class GameObject;
}

namespace game {

class Racetrack;

/// Marks a curve's Angles for dedicated controls in an editing tool; nothing at run time reads it.
struct RacetrackCurveAnglesAttribute {};
/// The same for a curve's Length.
struct RacetrackCurveLengthAttribute {};

/// A curve's settings with the defaults of a new curve; track files describe curves with it.
struct RacetrackCurveSettings {
  RacetrackCurveType Type = RacetrackCurveType::Arc;
  /// Bezier: the end point, track space. Arc: written by every path generation.
  eng::Vector3 EndPosition{0.0f};
  /// Bezier: control point distances as fractions of the straight start-to-end distance.
  float StartControlPtDist = 0.35f;
  float EndControlPtDist = 0.35f;
  /// Arc: length along the road. Bezier: written by every path generation (segments * s).
  float Length = 50.0f;
  /// Degrees: x pitch at the end (absolute), y turn over the curve (positive right), z bank at
  /// the end (absolute).
  eng::Vector3 Angles{0.0f};
  RacetrackWidening Widening;  // reached at the end of the curve
  bool IsJump = false;         // a gap: no road, skipped by the progress tracker
  bool CanRespawn = true;
  bool AlignMeshesToEnd = false;
  /// Resources path of the road template used from this curve on; empty: keep the previous.
  std::string Template;
  RemoveInternalFacesOption RemoveStartInternalFaces = RemoveInternalFacesOption::Auto;
  RemoveInternalFacesOption RemoveEndInternalFaces = RemoveInternalFacesOption::Auto;
};

class RacetrackCurve : public eng::Behaviour, public RacetrackCurveSettings {
  ENG_COMPONENT(RacetrackCurve)
 public:
  RacetrackCurve() = default;
  explicit RacetrackCurve(const RacetrackCurveSettings& settings)
      : RacetrackCurveSettings(settings) {}
  RacetrackCurve(const RacetrackCurve&) = default;

  /// Position in the track's list, kept up to date by the editing operations and the builder.
  int Index = 0;

  /// The Racetrack on the parent object. Throws RacetrackError when there is no parent or the
  /// parent has no Racetrack.
  Racetrack& Track() const;
  /// The template object named by Template, built on first use; null when empty or unknown.
  eng::GameObject* ResolveTemplate() const;
};

}  // namespace game

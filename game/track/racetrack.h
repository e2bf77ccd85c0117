// A race track: the component on the track's root object. Its direct children carry the
// curves, in road order; from them it builds (on demand, cached) the path of segments, and it
// offers the editing operations that add, insert and close curves.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "game/track/racetrack_curve.h"
#include "game/track/racetrack_enums.h"
#include "game/track/racetrack_path.h"
#include "game/track/racetrack_widening.h"

namespace eng {
class Transform;
}

namespace game {

/// A track's settings with the defaults of a new track; track files describe tracks with it.
struct RacetrackSettings {
  eng::Vector3 StartCurveAngles{0.0f};  // pitch, yaw, bank at the start, degrees
  RacetrackWidening StartCurveWidening;
  float SegmentLength = 0.25f;  // track units, > 0
  Racetrack1DInterpolationType BankAngleInterpolation = Racetrack1DInterpolationType::Linear;
  bool RemoveInternalFaces = false;
  float RespawnHeight = 0.75f;
  float RespawnZOffset = 2.0f;
  RacetrackMeshOverrunOption MeshOverrun = RacetrackMeshOverrunOption::Extrapolate;
  float LoopYOffset = -0.001f;
  // Stored for an editing tool; nothing at run time reads them.
  bool ShowManipulationHandles = true;
  bool ShowOnScreenButtons = true;
  bool AutoUpdate = true;
};

class Racetrack : public eng::Behaviour, public RacetrackSettings {
  ENG_COMPONENT(Racetrack)
 public:
  /// Per-curve data the progress tracker reads while the game runs (track space).
  class CurveRuntimeInfo {
   public:
    eng::Vector3 Normal{0.0f, 1.0f, 0.0f};  // road's up at the curve's middle segment
    eng::Vector3 RespawnPosition{0.0f};
    eng::Quaternion RespawnRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool IsJump = false;
    bool CanRespawn = true;
    float zOffset = 0.0f;  // path distance from the track's start to this curve's start
  };

  static constexpr int MaxSpacingGroups = 16;

  Racetrack();
  explicit Racetrack(const RacetrackSettings& settings);
  /// Settings and CurveInfos only: a copy builds its own curve list and path.
  Racetrack(const Racetrack& o);

  /// One per curve, filled when the track is created; missing until then.
  std::optional<std::vector<CurveRuntimeInfo>> CurveInfos;
  bool IsUpdateRequired = false;
  std::string LastUpdateMsg;  // written by the builder's update

  /// The track created most recently, while it lives; else null.
  static Racetrack* Instance();

  /// The RacetrackCurve of each direct child, in child order (children without one skipped).
  /// In the game the list is read once and kept (the track's own edits refresh it); while
  /// editing it is read afresh every time.
  std::vector<RacetrackCurve*> Curves() const;
  /// The current path, rebuilt after InvalidatePath. The same object until then.
  std::shared_ptr<const RacetrackPath> Path();
  /// Marks the path stale (reported to the host services first).
  void InvalidatePath();
  /// The settings a path of this track is generated with.
  RacetrackPathParams GetRacetrackPathParams() const;

  /// Appends a curve that continues the last one. Returns it.
  RacetrackCurve* AddCurve();
  /// Inserts a curve right after Curves()[index]. Throws std::out_of_range before creating
  /// anything when index is not in the list.
  RacetrackCurve* InsertCurve(int index);
  /// Closes the track into a loop: looping overrun, and the last curve becomes a Bezier back to
  /// the first with the start's pitch, bank and widening. Returns the curve it had to append,
  /// or null when the track already looped. Throws RacetrackError on a track without curves.
  RacetrackCurve* CreateCircuit();

  /// Path()->Segments(); valid until the path is rebuilt.
  const std::vector<RacetrackSegmentPtr>& Segments();
  RacetrackSegmentPtr GetSegment(int i);

  void Awake() override;
  void OnDestroy() override;

 private:
  void GetSegmentTransform(const RacetrackSegment& seg, eng::Transform& dstTransform);
  void ConfigureNewCurve(RacetrackCurve* lastCurve, RacetrackCurve& curve);
  /// A new last child "Curve" with a default RacetrackCurve of the given Index.
  RacetrackCurve* CreateCurveObject(int index);

  mutable std::vector<eng::Handle<RacetrackCurve>> cachedCurves;
  mutable bool curvesCached = false;
  std::shared_ptr<const RacetrackPath> path;
  std::string pathRequiredID;
  std::string pathActualID;
};

using CurveRuntimeInfo = Racetrack::CurveRuntimeInfo;

}  // namespace game

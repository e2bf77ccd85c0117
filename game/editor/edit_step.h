// One undoable edit: what each object it touched held before and after, and the level file's
// text on both sides.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/level/level_file.h"
#include "game/track/racetrack.h"
#include "game/track/racetrack_curve.h"

namespace game {

/// What an edited object holds: enough to put it back or make it again.
struct EditObjectState {
  enum class Kind { Track, Curve, LevelObject };
  Kind Type = Kind::Curve;
  std::string Name;
  int Sibling = 0;  // position among its parent's children
  RacetrackSettings Track;
  RacetrackCurveSettings Curve;
  LevelObjectDesc Object;

  bool operator==(const EditObjectState& o) const;
};

struct EditChange {
  int Id = 0;                            // the editor's id of the object, stable across undo
  std::optional<EditObjectState> Before;  // none: the edit created it
  std::optional<EditObjectState> After;   // none: the edit destroyed it
};

struct EditStep {
  std::string What;  // "set_curve Bend#2"
  std::vector<EditChange> Changes;
  std::string TextBefore, TextAfter;  // the level file's text
};

}  // namespace game

// Track description files: JSON whose members are the fields of Racetrack and RacetrackCurve,
//
//   {"SegmentLength": 0.25, "StartCurveAngles": [0, 0, 0], "MeshOverrun": "Loop",
//    "Curves": [{"Type": "Arc", "Length": 30, "Angles": [0, 90, 0],
//                "Widening": {"Left": 1, "Right": 0}, "Template": "road/asphalt"}]}
//
// vectors as arrays of three numbers, enumerations by member name, every member optional (the
// defaults of a new track or curve). A curve may also carry "Name", its object's name. Files
// are read into a description first, checked, and only then turned into objects.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/error.h"
#include "game/track/racetrack.h"
#include "game/track/racetrack_curve.h"

namespace eng {
class GameObject;
}

namespace game {

struct RacetrackCurveDesc {
  std::string Name = "Curve";
  RacetrackCurveSettings Settings;
};

struct RacetrackDesc {
  RacetrackSettings Settings;
  std::vector<RacetrackCurveDesc> Curves;
};

class RacetrackFile {
 public:
  /// Reads and checks a file; on failure `out` is untouched and `error` says why
  /// ("content/tracks/a.json: Curves[2].Type: unknown member \"Spiral\" ...").
  static bool Load(const std::string& path, RacetrackDesc& out,
                   eng::json::Error* error = nullptr);
  static bool Parse(std::string_view text, RacetrackDesc& out, eng::json::Error* error = nullptr);
  /// For documents that embed a track (level files): the same rules on a JSON value.
  static bool FromJson(const nlohmann::ordered_json& json, RacetrackDesc& out,
                       eng::json::Error* error = nullptr);
  /// Every member, in declaration order; floats in their shortest round-trip form.
  static nlohmann::ordered_json ToJson(const RacetrackDesc& desc);

  /// The description of a live track (settings, and each curve with its object's name).
  static RacetrackDesc Describe(const Racetrack& track);
  /// Creates one child object per curve under `root`, then adds the Racetrack (so a track
  /// created in a scene sees all its curves). Throws RacetrackError when `root` already has one.
  static Racetrack* Build(const RacetrackDesc& desc, eng::GameObject& root);

  /// A float as a JSON number that prints with the fewest digits that read back the same float.
  static nlohmann::ordered_json FloatJson(float v);
  static nlohmann::ordered_json Vector3Json(eng::Vector3 v);
  static nlohmann::ordered_json WideningJson(RacetrackWidening w);
};

}  // namespace game

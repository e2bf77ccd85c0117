// Level files: content/levels/level_NN.json, one per level, read into a LevelDesc and
// checked before anything is built.
//
//   {"Name": "First Flight", "Gold": 110, "Theme": 0,
//    "CarPoint": {"Distance": 6, "Offset": 0},
//    "Track": {...the track file format of content/tracks...},
//    "Objects": [
//      {"Type": "Coins", "Distance": 20, "Count": 6, "Spacing": 4, "Height": 1, "Arc": 0},
//      {"Type": "RevivePoint", "Distance": 120},
//      {"Type": "PlatformFast", "Distance": 126, "Offset": 0, "Speed": 12},
//      {"Type": "PlatformBounce", "Distance": 236, "Force": 7},
//      {"Type": "Obs", "Distance": 180, "Offset": 2, "Size": [1, 1, 1]},
//      {"Type": "FinishBlast", "Distance": 330},
//      {"Type": "Finish", "Distance": 350}]}
//
// Objects stand on the road by "Distance" (metres along the road from its start) and
// "Offset" (metres to the right of the centre line), so editing the road carries them
// along; "Height" lifts them off the road. Death areas beneath and beside the whole road
// and the scenery of the level's theme are added by the builder, not listed here.
// Every member but "Name" and "Track" is optional; unknown members are refused so a
// misspelt setting does not silently fall back to its default.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/json/error.h"
#include "engine/math/math.h"
#include "game/track/racetrack_file.h"

namespace game {

enum class LevelObjectType { Coins, RevivePoint, PlatformFast, PlatformBounce, Obs, FinishBlast, Finish };

struct LevelObjectDesc {
  LevelObjectType Type = LevelObjectType::Coins;
  float Distance = 0;  // metres along the road
  float Offset = 0;    // metres right of the centre line
  float Height = 0;    // metres above the road (coins: 1 unless given)
  // Coins: a line of Count coins Spacing metres apart, raised by up to Arc metres in the
  // middle of the line (a jump's flight).
  int Count = 1;
  float Spacing = 4;
  float Arc = 0;
  float Speed = 10;  // PlatformFast: velocity change along the car's forward axis, m/s
  float Force = 7;   // PlatformBounce: velocity change along the car's up axis, m/s
  eng::Vector3 Size{1.0f, 1.0f, 1.0f};  // Obs: box size, metres
};

struct LevelDesc {
  std::string Name;
  int Gold = 0;    // reward for winning (LevelManager.Gold)
  int Theme = -1;  // colours and scenery; -1: by level number, one theme per ten levels
  float CarDistance = 6;
  float CarOffset = 0;
  RacetrackDesc Track;
  std::vector<LevelObjectDesc> Objects;
};

/// Why a level file was rejected: the file, the member ("Objects[3].Speed") and the reason.
using LevelFileError = eng::json::Error;

class LevelFile {
 public:
  /// content/levels/level_07.json for level 7, below `contentDir`.
  static std::string PathOf(const std::string& contentDir, int level);
  /// Reads and checks a file; on failure `out` is untouched and `error` says why.
  static bool Load(const std::string& path, LevelDesc& out, LevelFileError* error = nullptr);
  static bool Parse(std::string_view text, LevelDesc& out, LevelFileError* error = nullptr);
  /// Every member, in the order above; the level generator writes files with it.
  static nlohmann::ordered_json ToJson(const LevelDesc& desc);
  /// The file's text: ToJson with a line per member, per curve and per object.
  static std::string Write(const LevelDesc& desc);

  static std::string_view TypeName(LevelObjectType type);
};

}  // namespace game

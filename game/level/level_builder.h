// Turns a level description into the level's template: the track with its road built by the
// track builder, the LevelManager with its spawn point and gold, the objects placed along the
// road, death areas beneath and beside the whole road, and the theme's look and scenery.
#pragma once

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/math/math.h"
#include "game/level/level_file.h"

namespace game {

class RacetrackPath;

/// The physics layer of coins; the car's magnet searches it.
inline constexpr int ItemLayer = 9;

/// A pose on the road: `distance` metres along it, `offset` to the right of the centre line,
/// `height` above the surface; rotation forward along the road, up along its normal.
struct RoadPose {
  eng::Vector3 Position{0.0f};
  eng::Quaternion Rotation{1.0f, 0.0f, 0.0f, 0.0f};
};
RoadPose PoseOnRoad(const RacetrackPath& path, float distance, float offset = 0, float height = 0);

class LevelBuilder {
 public:
  /// Builds level `number` under `root`. False, with the reason in `error` and `root` left
  /// without a LevelManager, when the road cannot be built (a missing road template).
  static bool Build(const LevelDesc& desc, int number, eng::GameObject& root, std::string& error);
  /// Reads content/levels/level_NN.json and builds it; the error names file, member and reason.
  static bool Import(const std::string& contentDir, int number, eng::GameObject& root,
                     std::string& error);
  /// Registers "Level_1".."Level_60" as resources built by Import and the coin layer's name,
  /// and makes every new track compute its curve information. Part of the game's start-up.
  static void RegisterLevels(const std::string& contentDir);
};

}  // namespace game

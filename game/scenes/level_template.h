// The test road the driving tests play on: a hand-swept road with bends, coins, a speed pad,
// a bounce pad, two revive points, death areas under and beside the road, fireworks and a
// finish line, at fixed distances the tests drive to.
#pragma once

#include "engine/core/game_object.h"
#include "engine/math/math.h"
#include "game/level/level_builder.h"

namespace game {

/// Where things stand along the test level's road, in metres from its start.
namespace TestTrack {
inline constexpr float RoadWidth = 12;
inline constexpr float SpawnAt = 6;
inline constexpr float FirstBendAt = 70;
inline constexpr float ReviveA = 120;
inline constexpr float SpeedPadAt = 126;
inline constexpr float ReviveB = 228;
inline constexpr float BouncePadAt = 236;
inline constexpr float FireworksAt = 330;
inline constexpr float FinishAt = 350;
inline constexpr float DeathFloorY = -14;  // top of the volume under everything

/// Pose on the road centre line `s` metres from the start, `lateral` metres to the right.
void PoseAt(float s, float lateral, eng::Vector3& position, eng::Quaternion& rotation);
}  // namespace TestTrack

/// Builds the test level under `root` (a level template) for level number `level`.
void BuildTestLevel(eng::GameObject& root, int level);

}  // namespace game

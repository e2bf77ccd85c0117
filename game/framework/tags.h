// Collider tags of the levels and the car; compared exactly, case-sensitive.
#pragma once

namespace game::Tags {
inline constexpr const char* Road = "Road";
inline constexpr const char* Ground = "Ground";
inline constexpr const char* Obs = "Obs";
inline constexpr const char* RevivePoint = "RevivePoint";
inline constexpr const char* Finish = "Finish";
inline constexpr const char* Vehicle = "Vehicle";
inline constexpr const char* AreaDeath = "AreaDeath";
inline constexpr const char* PlatformFast = "PlatformFast";
inline constexpr const char* PlatformBounce = "PlatformBounce";
inline constexpr const char* Coin = "Coins";  // plural on purpose: the levels tag coins "Coins"
inline constexpr const char* FinishBlast = "FinishBlast";
// Road of a vertical loop: the car is carried round it (CarLoop), and the road-only
// helpers (flip, hit sparks, revive probes) leave it alone.
inline constexpr const char* Loop = "Loop";
}  // namespace game::Tags

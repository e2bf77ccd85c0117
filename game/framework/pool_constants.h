// Names of pooled effect items in the main pool "Pools".
#pragma once

namespace game::PoolConstants {
inline constexpr const char* MetalHit = "MetalHit";
inline constexpr const char* CarExplosion = "CarExplosion";
}  // namespace game::PoolConstants

/*
 * Reduces typed values to 32-bit integers and folds them in through Mix, which also multiplies up
 * the scale that Step needs for a replay. Order counts: the same values mixed in another order
 * generally give another hash.
 */
#include "game/track/hasher.h"

#include <bit>

#include "game/track/racetrack_util.h"

namespace game {

Hasher& Hasher::Mix(std::int32_t v) {
  // Unsigned arithmetic wraps where signed overflow would be undefined.
  std::uint32_t h = static_cast<std::uint32_t>(_hash) * 23u + static_cast<std::uint32_t>(v);
  _hash = static_cast<std::int32_t>(h);
  _scale *= 23u;
  return *this;
}

// Mixing 1 and then 2 equals Step(529, 25): 23 * 23, and 1 * 23 + 2.
Hasher& Hasher::Step(std::uint32_t mul, std::uint32_t add) {
  _hash = static_cast<std::int32_t>(static_cast<std::uint32_t>(_hash) * mul + add);
  _scale *= mul;
  return *this;
}

Hasher& Hasher::Int(std::int32_t v) {
  return Mix(v);
}

Hasher& Hasher::Object(const eng::Object* o) {
  if (!o) return Mix(0);
  std::uint64_t id = o->GetInstanceId();
  return Mix(static_cast<std::int32_t>(static_cast<std::uint32_t>(id ^ (id >> 32))));
}

Hasher& Hasher::Object(std::string_view name) {
  if (name.empty()) return Mix(0);
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return Mix(static_cast<std::int32_t>(h));
}

Hasher& Hasher::Float(float f) {
  if (f < 0.0f) {
    // An extra mix, so a negative value multiplies Scale by 23 twice and a stored step depends on
    // the signs.
    Mix(7607);
    f = -f;
  }
  return Mix(f == 0.0f ? 0 : std::bit_cast<std::int32_t>(f));
}

Hasher& Hasher::Bool(bool b) {
  return Mix(b ? 1 : 0);
}

Hasher& Hasher::RoundedFloat(float f) {
  return Float(RacetrackUtil::RoundedFloat(f));
}

Hasher& Hasher::Vector3(eng::Vector3 v) {
  return RoundedFloat(v.x).RoundedFloat(v.y).RoundedFloat(v.z);
}

}  // namespace game

// A hash accumulator that tells the mesh builder a stretch of road has not changed.
// Wrapping 32-bit arithmetic and float bit patterns, so hashes agree on every platform.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/object.h"
#include "engine/math/math.h"

namespace game {

class Hasher {
 public:
  Hasher() = default;
  /// Starts from `seed` instead of the usual 17.
  explicit Hasher(std::int32_t seed) : _hash(seed) {}

  std::int32_t Hash() const { return _hash; }

  /// Mixing is affine in the running hash, so a fixed run of mixes is one step
  /// Hash = Hash * mul + add (wrapping); a caller can store the step and replay it.
  Hasher& Step(std::uint32_t mul, std::uint32_t add);
  /// The mul of every mix since construction taken as one step (23 to the number of mixes).
  std::uint32_t Scale() const { return _scale; }

  // Each mixes one value in (Hash = Hash * 23 + value) and returns this hasher.
  Hasher& Int(std::int32_t v);
  /// An engine object by its instance id (0 for none): stable within one run.
  Hasher& Object(const eng::Object* o);
  /// A named object (a template path): stable across runs and platforms.
  Hasher& Object(std::string_view name);
  /// The exact bits; both zeros hash alike, a negative value mixes a marker and then -f.
  Hasher& Float(float f);
  Hasher& Bool(bool b);
  /// Float of RacetrackUtil::RoundedFloat(f).
  Hasher& RoundedFloat(float f);
  /// RoundedFloat of x, then y, then z.
  Hasher& Vector3(eng::Vector3 v);

 private:
  Hasher& Mix(std::int32_t v);
  std::int32_t _hash = 17;
  std::uint32_t _scale = 1;
};

}  // namespace game

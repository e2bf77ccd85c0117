// What the fuzzers share: a failed property stops the run the way a crash does (so libFuzzer
// keeps the input), and a reader of raw bytes for the structured fuzzers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#define FUZZ_CHECK(cond)                                                           \
  do {                                                                             \
    if (!(cond)) {                                                                 \
      std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                                \
    }                                                                              \
  } while (0)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

/// Takes values from the input front to back; when it runs out every value is the lowest.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : _data(data), _size(size) {}
  std::uint32_t U32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4 && _pos < _size; ++i) v = v << 8 | _data[_pos++];
    return v;
  }
  /// In [lo, hi].
  int Int(int lo, int hi) {
    auto span = static_cast<std::uint32_t>(hi - lo) + 1u;
    return lo + static_cast<int>(span == 0 ? U32() : U32() % span);
  }
  /// In [lo, hi], in 1/65535 steps.
  float Float(float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(U32() & 0xffff) / 65535.0f;
  }
  bool Bool() { return (U32() & 1) != 0; }
  bool Empty() const { return _pos >= _size; }

 private:
  const std::uint8_t* _data;
  std::size_t _size;
  std::size_t _pos = 0;
};

}  // namespace fuzz

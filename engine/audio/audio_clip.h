// Audio clips: a named sound with its length. Loaded from WAV files of the sound directory
// (generated at build time) or made in memory for tests.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace eng {

class AudioClip {
 public:
  std::string name;
  float length = 0;   // seconds
  int frequency = 0;  // samples per second
  int channels = 0;
  std::string path;  // "" for clips made in memory (they play silently)

  /// A clip of `seconds` without samples: keeps time like a real one.
  static std::shared_ptr<AudioClip> Silent(std::string name, float seconds);
  /// Reads a PCM WAV file's header; null with one line in `error` when it is not one.
  static std::shared_ptr<AudioClip> FromFile(const std::string& path, std::string name,
                                             std::string& error);
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

namespace Audio {
/// Where clips are found: AssetPath("sounds").
std::string SoundDir();
/// The clip `name` (SoundDir()/name.wav), loaded once and cached; null after one log warning
/// when it is missing or unreadable. Names are plain file names: no paths.
AudioClipPtr LoadClip(std::string_view name);
/// Drops the cache (tests).
void ClearClipCache();
}  // namespace Audio

}  // namespace eng

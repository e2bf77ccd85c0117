// One operation per named sound, so callers never spell a clip name.
// First cut: the names only; playback comes with the audio module.
#pragma once

namespace game {

class SoundUtils {
 public:
  static void MusicMenu() {}
};

}  // namespace game

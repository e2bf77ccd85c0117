// SoundManager: music, effects and vibration, each gated by a stored player setting.
// First cut: the settings only; playback comes with the audio module.
#pragma once

#include "engine/core/game_object.h"
#include "engine/store/key_value_store.h"

namespace Tamsel {

class SoundManager : public eng::Behaviour {
  ENG_COMPONENT(SoundManager)
 public:
  /// The first active SoundManager of the loaded scenes; never creates one.
  static SoundManager* Instance() {
    if (!ins) ins = eng::FindObjectOfType<SoundManager>();
    return ins.Get();
  }
  bool IsMusicOn() const { return eng::KeyValueStore::Main().GetInt("music") == 1; }
  bool IsSoundOn() const { return eng::KeyValueStore::Main().GetInt("sound") == 1; }
  bool IsVibrationOn() const { return eng::KeyValueStore::Main().GetInt("vibration") == 1; }
  void MusicOn() { eng::KeyValueStore::Main().SetInt("music", 1); }
  void SoundOn() { eng::KeyValueStore::Main().SetInt("sound", 1); }
  void VibrationOn() { eng::KeyValueStore::Main().SetInt("vibration", 1); }

 private:
  static inline eng::Handle<SoundManager> ins;
};

}  // namespace Tamsel

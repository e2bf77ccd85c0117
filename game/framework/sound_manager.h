// SoundManager: the looping music, sound effects on pooled players, and vibration, each
// gated by a player setting in the key-value store ("music", "sound", "vibration"; 1 = on,
// an absent key reads as off).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"

namespace Tamsel {

class SoundManager : public eng::Behaviour {
  ENG_COMPONENT(SoundManager)
 public:
  SoundManager() = default;
  SoundManager(const SoundManager&) = default;

  float volume = 1;                       // effects played by name
  float volumeMusic = 1;                  // music
  bool debugLevel = false;                // log requests dropped because their setting is off
  std::vector<eng::AudioClipPtr> musics;  // looked up by clip name
  std::vector<eng::AudioClipPtr> sounds;  // looked up by clip name, first match wins
  std::vector<eng::Handle<eng::AudioSource>> musicList;  // one looping source per music started

  /// The first active SoundManager of the loaded scenes (cached); never creates one.
  static SoundManager* Instance();

  bool IsMusicOn() const;
  bool IsSoundOn() const;
  bool IsVibrationOn() const;
  void MusicOn();
  void SoundOn();
  void VibrationOn();
  /// Stops all music first, then stores 0.
  void MusicOff();
  void SoundOff();
  void VibrationOff();

  void PlayMusic(const std::string& musicName);
  void PlayMusic(const std::string& musicName, float volume);
  void PlayMusic(const std::string& musicName, float volume, bool isReload);
  bool IsMusicPlay(std::string_view music);
  void ReplayMusic(std::string_view music);
  void StopMusic(std::string_view music);
  void StopAllMusic();
  /// ReplayMusic gated by the sound setting.
  void PlayContinue(std::string_view music);

  void PlaySound(const std::string& soundName);
  void PlaySound(const std::string& soundName, float vol);
  /// Keeps the pooled player's previous volume.
  void PlaySoundDelay(const std::string& soundName, float delay);
  void PlaySoundAtPosition(const std::string& soundName, eng::Vector3 pos, float volume);
  eng::AudioClipPtr GetAudioClipByName(std::string_view name) const;

  void PlayVibration();
  /// Waits `time` seconds, then calls `callback` if given. Start it with StartRoutine.
  eng::Routine TimeSoundRoutine(float time, std::function<void()> callback);

  /// Fills empty `musics` and `sounds` with the game's generated clips.
  void Awake() override;
  /// The game's clips (the music and every named effect), from the sound directory.
  void LoadGameClips();

 private:
  eng::AudioSource* FindMusic(std::string_view name);
  void PlayEffect(const std::string& soundName, eng::Vector3 pos, const float* vol, float delay);
  static inline eng::Handle<SoundManager> ins;
};

}  // namespace Tamsel

// AudioSource: plays one clip at a time, once or looping. Its playing state follows real
// (unscaled) time in every backend, so a silent headless run reports the same lengths and
// ends as one with a sound device. Disabling or destroying a source stops it.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace eng {

class AudioSource : public Behaviour {
  ENG_COMPONENT(AudioSource)
 public:
  AudioSource() = default;
  /// A copy has the settings, not the playback.
  AudioSource(const AudioSource& o);

  AudioClipPtr clip;
  bool loop = false;
  bool playOnAwake = false;  // play each time it becomes enabled

  float volume() const { return _volume; }
  /// Clamped to 0..1; applies at once to a playing sound.
  void SetVolume(float v);

  /// Starts the clip from its beginning (restarts it if playing). No clip: nothing.
  void Play();
  /// Starts after `seconds`; isPlaying is true from now on.
  void PlayDelayed(float seconds);
  void Stop();
  bool isPlaying() const;
  /// Seconds into the clip (0 while waiting for a delayed start).
  float time() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The audio system's bookkeeping.
  void Tick();

 private:
  void StopOutput();
  float _volume = 1;
  bool _playing = false;
  bool _audible = false;  // handed to the backend
  double _start = 0;      // unscaled time the clip starts
  int _channel = -1;
  AudioClipPtr _playingClip;
};

}  // namespace eng

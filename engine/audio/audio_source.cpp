/*
 * Works out playback from the unscaled clock instead of asking the output. PlayDelayed records a
 * start time, registers the source and calls Tick, which hands the clip to the backend once it is
 * due and stops it once it is over. isPlaying and time are computed from that start.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/detail/backend.h"
#include "engine/core/time.h"

namespace eng {

AudioSource::AudioSource(const AudioSource& o)
    : Behaviour(o), clip(o.clip), loop(o.loop), playOnAwake(o.playOnAwake), _volume(o._volume) {}

void AudioSource::SetVolume(float v) {
  _volume = std::clamp(v, 0.0f, 1.0f);
  if (_audible) Audio::detail::SetVolume(_channel, _volume, GetInstanceId());
}

void AudioSource::Play() {
  PlayDelayed(0);
}

void AudioSource::PlayDelayed(float seconds) {
  StopOutput();
  if (!clip) {
    _playing = false;
    return;
  }
  // Kept apart from `clip`, so assigning another clip does not change the length of the sound
  // under way.
  _playingClip = clip;
  _playing = true;
  _start = Time::unscaledTime() + std::max(0.0f, seconds);
  Audio::detail::Register(this);
  Tick();
}

void AudioSource::Stop() {
  StopOutput();
  _playing = false;
}

void AudioSource::StopOutput() {
  if (_audible) Audio::detail::Stop(_channel, GetInstanceId());
  _audible = false;
  _channel = -1;
}

bool AudioSource::isPlaying() const {
  if (!_playing || !_playingClip) return false;
  return loop || Time::unscaledTime() < _start + _playingClip->length - 1e-6;
}

float AudioSource::time() const {
  if (!isPlaying()) return 0;
  double t = Time::unscaledTime() - _start;
  if (t < 0) return 0;
  float len = _playingClip->length;
  // Wraps for loops: 5 seconds into a 2 second clip gives 1.
  return len > 0 ? static_cast<float>(std::fmod(t, static_cast<double>(len))) : 0.0f;
}

void AudioSource::Tick() {
  if (!_playing) return;
  if (!isPlaying()) {
    Stop();
    return;
  }
  if (!_audible && Time::unscaledTime() + 1e-6 >= _start) {
    _channel = Audio::detail::Play(*_playingClip, loop, _volume, GetInstanceId());
    // Set even when Play returned -1, so a source without a channel is not retried at each Tick.
    _audible = true;
  }
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}
void AudioSource::OnDisable() {
  Stop();
}
void AudioSource::OnDestroy() {
  Stop();
}

}  // namespace eng

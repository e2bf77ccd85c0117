// The audio output behind AudioSource; internal to engine/audio.
#pragma once

#include <cstdint>
#include <string>

#include "engine/audio/audio_clip.h"

namespace eng {
class AudioSource;
}

namespace eng::Audio::detail {

/// Starts a clip on a free channel; -1 when silent or no channel is free.
int Play(const AudioClip& clip, bool loop, float volume, std::uint64_t owner);
/// Stops the channel if `owner` still holds it.
void Stop(int channel, std::uint64_t owner);
void SetVolume(int channel, float volume, std::uint64_t owner);
/// Tracks a playing source so the system ends it on time.
void Register(AudioSource* source);
/// Opens the sound device with the mixer in `mixerFile`; false (after one log warning) when
/// the mixer or the device cannot be opened, and the game goes on silently.
bool OpenDevice(const std::string& mixerFile);

}  // namespace eng::Audio::detail

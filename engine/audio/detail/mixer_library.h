// The SDL2_mixer functions the audio system calls. On desktop the library is opened when the
// sound device is (a headless run never loads it); the browser build links it in.
#pragma once

#include <SDL2/SDL_mixer.h>

#include <string>

namespace eng::Audio::detail {

struct MixerLibrary {
  decltype(&Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
  decltype(&Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&Mix_Pause) Pause = nullptr;
  decltype(&Mix_Resume) Resume = nullptr;
  decltype(&Mix_Volume) Volume = nullptr;
};

constexpr const char* kMixerFile = "libSDL2_mixer-2.0.so.0";

/// The mixer in `file`, opened on the first call for it; null when it cannot be, with the
/// reason in `error`. Later calls give the first call's answer.
const MixerLibrary* LoadMixer(const std::string& file, std::string& error);

}  // namespace eng::Audio::detail

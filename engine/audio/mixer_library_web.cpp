#include "engine/audio/detail/mixer_library.h"

namespace eng::Audio::detail {

const MixerLibrary* LoadMixer(std::string&) {
  static const MixerLibrary m{&Mix_OpenAudio, &Mix_AllocateChannels, &Mix_LoadWAV_RW,
                              &Mix_PlayChannelTimed, &Mix_HaltChannel, &Mix_Pause,
                              &Mix_Resume, &Mix_Volume};
  return &m;
}

}  // namespace eng::Audio::detail

#include "engine/audio/detail/mixer_library.h"

namespace eng::Audio::detail {

// Linked in: there is no file to open.
const MixerLibrary* LoadMixer(const std::string&, std::string&) {
  static const MixerLibrary m{&Mix_OpenAudio, &Mix_AllocateChannels, &Mix_LoadWAV_RW,
                              &Mix_PlayChannelTimed, &Mix_HaltChannel, &Mix_Pause,
                              &Mix_Resume, &Mix_Volume};
  return &m;
}

}  // namespace eng::Audio::detail

#include "engine/audio/detail/mixer_library.h"

#include "engine/sdk/system_library.h"

namespace eng::Audio::detail {

const MixerLibrary* LoadMixer(std::string& error) {
  static std::string why;
  static const MixerLibrary* loaded = [] () -> const MixerLibrary* {
    static MixerLibrary m;
    SystemLibrary lib("libSDL2_mixer-2.0.so.0");
    lib.Bind(m.OpenAudio, "Mix_OpenAudio");
    lib.Bind(m.AllocateChannels, "Mix_AllocateChannels");
    lib.Bind(m.LoadWAV_RW, "Mix_LoadWAV_RW");
    lib.Bind(m.PlayChannelTimed, "Mix_PlayChannelTimed");
    lib.Bind(m.HaltChannel, "Mix_HaltChannel");
    lib.Bind(m.Pause, "Mix_Pause");
    lib.Bind(m.Resume, "Mix_Resume");
    lib.Bind(m.Volume, "Mix_Volume");
    if (lib.ok()) return &m;
    why = lib.error();
    return nullptr;
  }();
  if (!loaded) error = why;
  return loaded;
}

}  // namespace eng::Audio::detail

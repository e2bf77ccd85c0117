/*
 * Fills the table of SDL2_mixer function pointers by looking up exported names.
 */
#include "engine/audio/detail/mixer_library.h"

#include "engine/sdk/system_library.h"

namespace eng::Audio::detail {

namespace {
// Each string must name the function its member's type was taken from; the compiler cannot check
// that the two match.
void Bind(SystemLibrary& lib, MixerLibrary& m) {
  lib.Bind(m.OpenAudio, "Mix_OpenAudio");
  lib.Bind(m.AllocateChannels, "Mix_AllocateChannels");
  lib.Bind(m.LoadWAV_RW, "Mix_LoadWAV_RW");
  lib.Bind(m.PlayChannelTimed, "Mix_PlayChannelTimed");
  lib.Bind(m.HaltChannel, "Mix_HaltChannel");
  lib.Bind(m.Pause, "Mix_Pause");
  lib.Bind(m.Resume, "Mix_Resume");
  lib.Bind(m.Volume, "Mix_Volume");
}
}  // namespace

const MixerLibrary* LoadMixer(const std::string& file, std::string& error) {
  return LoadLibraryTable<MixerLibrary>(file, Bind, error);
}

}  // namespace eng::Audio::detail

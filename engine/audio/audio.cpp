/*
 * Plays sound clips on SDL_mixer channels and drives a rumble device, with everything held in the
 * one State that S() returns. Install adds the system to the engine and, unless headless, opens
 * the devices; while the mixer is null, playback calls do nothing. Play returns a channel number
 * and records its owner, and Stop and SetVolume act only if that owner is still recorded there.
 * Registered sources are ticked in LateUpdate until they stop playing.
 */
#include "engine/audio/audio.h"

#include <SDL2/SDL_mixer.h>

#include <map>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/detail/backend.h"
#include "engine/audio/detail/mixer_library.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/sdk/sdl_library.h"

namespace eng::Audio {

namespace {

constexpr int kChannels = 32;
constexpr Uint32 kVibrationMs = 400;

struct State {
  const detail::MixerLibrary* mixer = nullptr;  // null: silent
  bool paused = false;
  SDL_Haptic* haptic = nullptr;
  // Filled on first play and kept through OnReset, so a clip that loaded once is not read from
  // disk again.
  std::map<std::string, Mix_Chunk*> chunks;  // by file path
  // Stop and OnReset write 0; a sound that ends by itself leaves its owner here until the channel
  // is reused.
  std::vector<std::uint64_t> owners = std::vector<std::uint64_t>(kChannels, 0);
  std::vector<Handle<AudioSource>> playing;
};
State& S() {
  static State s;
  return s;
}

class AudioSystem final : public System {
 public:
  void LateUpdate() override {
    // Loops over a copy, because a Tick that registers a source could reallocate the real list.
    auto list = S().playing;
    for (auto& h : list)
      if (AudioSource* s = h.Get()) s->Tick();
    std::erase_if(S().playing,
                  [](const Handle<AudioSource>& h) { return !h.Get() || !h->isPlaying(); });
  }
  void OnReset() override {
    if (S().mixer) S().mixer->HaltChannel(-1);
    S().paused = false;
    S().playing.clear();
    std::fill(S().owners.begin(), S().owners.end(), 0);
  }
};
AudioSystem& TheSystem() {
  static AudioSystem s;
  return s;
}
bool gInstalled = false;

void OpenHaptic() {
  std::string error;
  const SdlLibrary* sdl = LoadSdl(error);
  if (!sdl || sdl->InitSubSystem(SDL_INIT_HAPTIC) != 0 || sdl->NumHaptics() < 1) return;
  SDL_Haptic* h = sdl->HapticOpen(0);
  if (!h) return;
  // A device that cannot rumble is closed again, so a non-null haptic is always ready for Vibrate.
  if (sdl->HapticRumbleInit(h) != 0) {
    sdl->HapticClose(h);
    return;
  }
  S().haptic = h;
}

}  // namespace

namespace detail {

int Play(const AudioClip& clip, bool loop, float volume, std::uint64_t owner) {
  State& s = S();
  if (!s.mixer || clip.path.empty()) return -1;
  const detail::MixerLibrary& mix = *s.mixer;
  // A reference into the map, so the load below fills the cache. A failed load leaves null there
  // and the next play tries again.
  Mix_Chunk*& chunk = s.chunks[clip.path];
  if (!chunk) {
    chunk = mix.LoadWAV_RW(Sdl().RWFromFile(clip.path.c_str(), "rb"), 1);
    if (!chunk) {
      Log::Warning("audio: cannot play '" + clip.path + "': " + Sdl().GetError());
      return -1;
    }
  }
  int ch = mix.PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
  // Pausing all channels does not hold back sounds started later, so a new one is paused here.
  if (ch >= 0 && s.paused) mix.Pause(ch);
  if (ch < 0 || ch >= kChannels) return -1;  // every channel busy: this one stays silent
  s.owners[ch] = owner;
  // A channel keeps the volume of its previous sound, so it is set on each play. Adding 0.5
  // rounds: 0.7 of 128 is 89.6 and becomes 90.
  mix.Volume(ch, static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f));
  return ch;
}

void Stop(int ch, std::uint64_t owner) {
  State& s = S();
  // The channel may have passed to another source since, and a late call must not cut that one
  // off.
  if (!s.mixer || ch < 0 || ch >= kChannels || s.owners[ch] != owner) return;
  s.mixer->HaltChannel(ch);
  s.owners[ch] = 0;
}

void SetVolume(int ch, float volume, std::uint64_t owner) {
  State& s = S();
  if (!s.mixer || ch < 0 || ch >= kChannels || s.owners[ch] != owner) return;
  s.mixer->Volume(ch, static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f));
}

bool OpenDevice(const std::string& mixerFile) {
  std::string error;
  const MixerLibrary* mixer = LoadMixer(mixerFile, error);
  if (!mixer) {
    Log::Warning("audio: no mixer (" + error + "); playing silently");
    return false;
  }
  const SdlLibrary* sdl = LoadSdl(error);
  if (!sdl) {
    Log::Warning("audio: no sound device (" + error + "); playing silently");
    return false;
  }
  if (sdl->InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("audio: no sound device (") + sdl->GetError() + "); playing silently");
    return false;
  }
  if (mixer->OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    Log::Warning(std::string("audio: the sound device did not open (") + sdl->GetError() +
                 "); playing silently");
    return false;
  }
  mixer->AllocateChannels(kChannels);
  // Set only after every step has succeeded, so any failure above leaves audio silent.
  S().mixer = mixer;
  return true;
}

void Register(AudioSource* source) {
  for (auto& h : S().playing)
    if (h.Get() == source) return;
  S().playing.emplace_back(source);
}

}  // namespace detail

void Install(bool headless) {
  // Later calls change nothing, even with a different headless value.
  if (gInstalled) return;
  gInstalled = true;
  Engine::AddSystem(&TheSystem());
  if (headless) return;
  detail::OpenDevice(detail::kMixerFile);
  OpenHaptic();
}

bool IsSilent() {
  return !S().mixer;
}

int PlayingCount() {
  int n = 0;
  for (auto& h : S().playing)
    if (h.Get() && h->isPlaying()) ++n;
  return n;
}

void SetPaused(bool paused) {
  // Recorded even when silent, so IsPaused still answers correctly.
  S().paused = paused;
  if (!S().mixer) return;
  if (paused)
    S().mixer->Pause(-1);
  else
    S().mixer->Resume(-1);
}

bool IsPaused() {
  return S().paused;
}

void Vibrate() {
  if (SDL_Haptic* h = S().haptic) Sdl().HapticRumblePlay(h, 0.8f, kVibrationMs);
  Trace::Emit("vibrate");
}

}  // namespace eng::Audio

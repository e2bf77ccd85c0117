/*
 * Plays music on looping child sources that are kept and reused, and effects on players borrowed
 * from the sound pool. Each play request reads its on/off setting from the store first, so a
 * changed setting counts from the next request. Music then goes from clip lookup to stopping other
 * tracks to finding or creating a source; effects go through PlayEffect, which also books the
 * player's return. Clips must be in `musics` and `sounds` before a name can be found.
 */
#include "game/framework/sound_manager.h"

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/store/key_value_store.h"
#include "game/framework/pool_utils.h"
#include "game/framework/sound_utils.h"

namespace Tamsel {

namespace {
constexpr float kReturnMargin = 0.15f;  // a pooled player outlives its clip by this much
eng::KeyValueStore& Store() {
  return eng::KeyValueStore::Main();
}
}  // namespace

SoundManager* SoundManager::Instance() {
  // The handle reads as empty once its manager is destroyed, which triggers a new search.
  if (!ins) ins = eng::FindObjectOfType<SoundManager>();
  return ins.Get();
}

bool SoundManager::IsMusicOn() const {
  return Store().GetInt("music") == 1;
}
bool SoundManager::IsSoundOn() const {
  return Store().GetInt("sound") == 1;
}
bool SoundManager::IsVibrationOn() const {
  return Store().GetInt("vibration") == 1;
}
// Only stores the setting; the caller has to start a track itself.
void SoundManager::MusicOn() {
  Store().SetInt("music", 1);
}
void SoundManager::SoundOn() {
  Store().SetInt("sound", 1);
}
void SoundManager::VibrationOn() {
  Store().SetInt("vibration", 1);
}
void SoundManager::MusicOff() {
  StopAllMusic();
  Store().SetInt("music", 0);
}
// Blocks later requests but does not stop effects that are already playing.
void SoundManager::SoundOff() {
  Store().SetInt("sound", 0);
}
void SoundManager::VibrationOff() {
  Store().SetInt("vibration", 0);
}

void SoundManager::Awake() {
  // If either list already has clips, neither is filled, so a preset selection stays as it was.
  if (musics.empty() && sounds.empty()) LoadGameClips();
}

// Clips that fail to load are left out, so a later request by that name finds nothing. The lists
// are appended to, not cleared.
void SoundManager::LoadGameClips() {
  if (auto clip = eng::Audio::LoadClip(game::SoundUtils::MusicMenuName)) musics.push_back(clip);
  for (const char* name : game::SoundUtils::EffectNames())
    if (auto clip = eng::Audio::LoadClip(name)) sounds.push_back(clip);
}

// Matches on the object's name, which PlayMusic sets to the clip name; renaming that child would
// hide its source from the lookup.
eng::AudioSource* SoundManager::FindMusic(std::string_view name) {
  for (auto& h : musicList)
    if (eng::AudioSource* s = h.Get())
      if (s->gameObject()->name == name) return s;
  return nullptr;
}

void SoundManager::PlayMusic(const std::string& musicName) {
  PlayMusic(musicName, volumeMusic, false);
}
void SoundManager::PlayMusic(const std::string& musicName, float vol) {
  PlayMusic(musicName, vol, false);
}

// `isReload` true starts the track without stopping the others.
void SoundManager::PlayMusic(const std::string& musicName, float vol, bool isReload) {
  if (!IsMusicOn()) {
    if (debugLevel) eng::Log::Info("[SoundManager.class] - Is Music Off : " + musicName);
    return;
  }
  // A track that is already playing is left untouched, so a new `vol` has no effect on it.
  if (IsMusicPlay(musicName)) return;
  eng::AudioClipPtr clip;
  for (auto& c : musics)
    if (c && c->name == musicName) {
      clip = c;
      break;
    }
  if (!clip) {
    // Nothing to play: leave whatever plays alone.
    eng::Log::Warning("SoundManager: no music clip named '" + musicName + "'");
    return;
  }
  if (!musicList.empty() && !isReload) StopAllMusic();
  // Stopped sources stay in the list for reuse: playing A, then B, then A again leaves two
  // sources, not three.
  if (eng::AudioSource* s = FindMusic(clip->name)) {
    if (s->isPlaying()) return;
    s->Play();
    s->SetVolume(vol);
    s->loop = true;
    return;
  }
  eng::GameObject* go = gameObject()->CreateChild(clip->name);
  auto* s = go->AddComponent<eng::AudioSource>();
  s->clip = clip;
  s->loop = true;
  s->SetVolume(vol);
  s->Play();
  musicList.emplace_back(s);
}

bool SoundManager::IsMusicPlay(std::string_view music) {
  if (musicList.empty()) return false;
  eng::AudioSource* s = FindMusic(music);
  return s && s->isPlaying();
}

void SoundManager::ReplayMusic(std::string_view music) {
  if (!IsMusicOn() || musicList.empty()) return;
  if (eng::AudioSource* s = FindMusic(music); s && !s->isPlaying()) s->Play();
}

void SoundManager::PlayContinue(std::string_view music) {
  if (!IsSoundOn() || musicList.empty()) return;
  if (eng::AudioSource* s = FindMusic(music); s && !s->isPlaying()) s->Play();
}

void SoundManager::StopMusic(std::string_view music) {
  if (eng::AudioSource* s = FindMusic(music)) s->Stop();
}

// Sources are stopped but stay listed, so ReplayMusic and PlayMusic can start them again.
void SoundManager::StopAllMusic() {
  for (auto& h : musicList)
    if (eng::AudioSource* s = h.Get()) s->Stop();
}

eng::AudioClipPtr SoundManager::GetAudioClipByName(std::string_view name) const {
  for (auto& c : sounds)
    if (c && c->name == name) return c;
  return nullptr;
}

// Callers check the sound setting first; this does not. An unknown clip name ends quietly, before
// a player is taken from the pool.
void SoundManager::PlayEffect(const std::string& soundName, eng::Vector3 pos, const float* vol,
                              float delay) {
  eng::AudioClipPtr clip = GetAudioClipByName(soundName);
  if (!clip) return;
  auto* source = PoolUtils::SpawnSound<eng::AudioSource>("sound_pool", pos, eng::Identity());
  if (!source) return;  // no sound pool in this scene (logged by the pool)
  // Pooled players are reused, so a null `vol` leaves whatever volume the last user set.
  if (vol) source->SetVolume(*vol);
  source->clip = clip;
  if (delay > 0)
    source->PlayDelayed(delay);
  else
    source->Play();
  // The return is timed from now, so the delay has to be included: a 1.2 s clip delayed by 0.5 s
  // goes back after 1.85 s.
  PoolUtils::DespawnSound(source->transform(), clip->length + delay + kReturnMargin);
}

void SoundManager::PlaySound(const std::string& soundName) {
  PlaySound(soundName, volume);
}

void SoundManager::PlaySound(const std::string& soundName, float vol) {
  if (!IsSoundOn()) {
    if (debugLevel) eng::Log::Info("[SoundManager.class] - Is Sound Off : " + soundName);
    return;
  }
  PlayEffect(soundName, eng::vec3::zero, &vol, 0);
}

void SoundManager::PlaySoundDelay(const std::string& soundName, float delay) {
  if (!IsSoundOn()) {
    if (debugLevel) eng::Log::Info("[SoundManager.class] - Is Sound Off : " + soundName);
    return;
  }
  PlayEffect(soundName, eng::vec3::zero, nullptr, delay);
}

void SoundManager::PlaySoundAtPosition(const std::string& soundName, eng::Vector3 pos, float vol) {
  if (!IsSoundOn()) return;
  PlayEffect(soundName, pos, &vol, 0);
}

void SoundManager::PlayVibration() {
  if (IsVibrationOn()) eng::Audio::Vibrate();
}

// `callback` is taken by value, so the suspended routine owns its copy throughout the wait.
eng::Routine SoundManager::TimeSoundRoutine(float time, std::function<void()> callback) {
  co_await eng::Wait(time);
  if (callback) callback();
}

}  // namespace Tamsel

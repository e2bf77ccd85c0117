/*
 * Checks clip loading, the timekeeping of sources and the fallback to silence, with no sound
 * device needed. Clips come from the generated sound files, from deliberately broken files or from
 * Silent, which gives an exact length. Playback is driven by engine frames of 1/60 s, so the
 * moment a source stops can be worked out to the frame.
 */
#include "engine/audio/audio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/detail/backend.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "tests/support/fresh_test.h"

namespace eng {
namespace {

// Adds the audio installation to the common fixture. The clip tests use plain TEST and load their
// files without it.
class AudioTest : public ::test::FreshTest {
 protected:
  void SetUp() override {
    FreshTest::SetUp();
    Audio::Install(true);
  }
};

TEST(AudioClips, TheGeneratedSoundsLoadWithTheirLengths) {
  auto music = Audio::LoadClip("mfx_menu");
  ASSERT_TRUE(music) << "sounds not generated in " << Audio::SoundDir();
  EXPECT_GE(music->length, 30.0f);  // a real track, not a jingle
  for (const char* name : {"sfx_ui_click", "sfx_audience_win", "sfx_buy", "sfx_equip", "sfx_popup",
                           "sfx_gear", "sfx_car_explosion", "sfx_coin_pick", "sfx_firework"}) {
    auto clip = Audio::LoadClip(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_GT(clip->length, 0.02f) << name;
    EXPECT_LT(clip->length, 5.0f) << name;  // effects stay short
  }
  EXPECT_EQ(Audio::LoadClip("mfx_menu"), music);  // cached
}

TEST(AudioClips, BadFilesAndNamesAreRefusedWithAReason) {
  std::string dir = ::testing::TempDir() + "/audio_bad";
  std::filesystem::create_directories(dir);
  // Returns the path it wrote. The stream is a temporary, so it is closed and flushed before the
  // path reaches FromFile.
  auto write = [&](const char* name, const std::string& bytes) {
    std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
    return dir + "/" + name;
  };
  std::string error;
  EXPECT_FALSE(AudioClip::FromFile(write("a.wav", "hello, not a sound"), "a", error));
  EXPECT_NE(error.find("not a WAV file"), std::string::npos) << error;
  EXPECT_FALSE(
      AudioClip::FromFile(write("b.wav", std::string("RIFF\0\0\0\0WAVE", 12)), "b", error));
  EXPECT_NE(error.find("without a fmt chunk"), std::string::npos) << error;
  EXPECT_FALSE(AudioClip::FromFile(dir + "/missing.wav", "m", error));
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
  LogCapture logs;
  for (const char* name : {"../secret", "a/b", "", "nothing_here"})
    EXPECT_FALSE(Audio::LoadClip(name)) << name;
  // One warning for each of the four names, the empty one included.
  EXPECT_EQ(logs.Count(LogLevel::Warning), 4);
}

TEST_F(AudioTest, SourcesKeepTimeWithoutADevice) {
  GameObject* go = GameObject::Create("Player");
  auto* s = go->AddComponent<AudioSource>();
  s->clip = AudioClip::Silent("beep", 0.5f);
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  // 0.5 s is 30 frames: after 29 the clip still plays, and the next one ends it.
  Engine::RunFrames(29);
  EXPECT_TRUE(s->isPlaying());
  Engine::RunFrames(1);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(Audio::PlayingCount(), 0);

  s->loop = true;
  s->Play();
  Engine::RunFrames(100);
  EXPECT_TRUE(s->isPlaying());
  // 100 frames are 1.667 s; less three laps, 1.5 s, that leaves 0.167 s.
  EXPECT_NEAR(s->time(), 1.0f / 6, 1e-3);  // three laps of 0.5 s and a bit
  go->SetActive(false);                    // disabling stops it
  EXPECT_FALSE(s->isPlaying());
  go->SetActive(true);

  s->loop = false;
  s->PlayDelayed(0.25f);  // playing while it waits, then the clip's length
  // The delay and the clip make 0.75 s, or 45 frames, so the source still counts as playing at 40
  // and has stopped at 45.
  Engine::RunFrames(40);
  EXPECT_TRUE(s->isPlaying());
  Engine::RunFrames(5);
  EXPECT_FALSE(s->isPlaying());

  s->clip = nullptr;
  s->Play();  // nothing to play
  EXPECT_FALSE(s->isPlaying());
  // Volume is limited to 1 at the top, so 3 reads back as 1.
  s->SetVolume(3);
  EXPECT_FLOAT_EQ(s->volume(), 1);
}

// The mixer library is opened with the device; without it the game plays silently.
TEST_F(AudioTest, WithoutTheMixerLibraryTheGamePlaysSilently) {
  LogCapture log;
  EXPECT_FALSE(Audio::detail::OpenDevice("libSDL2_mixer-stuntway-absent.so.0"));
  EXPECT_TRUE(Audio::IsSilent());
  // The loader's own reason follows the colon and differs between systems, so only the text around
  // it is checked.
  EXPECT_EQ(log.Count(LogLevel::Warning,
                      "audio: no mixer (cannot open libSDL2_mixer-stuntway-absent.so.0: "),
            1);
  EXPECT_TRUE(log.Contains("); playing silently"));
  GameObject* go = GameObject::Create("Speaker");
  auto* s = go->AddComponent<AudioSource>();
  s->clip = Audio::LoadClip("sfx_buy");
  ASSERT_TRUE(s->clip);
  s->Play();
  EXPECT_TRUE(s->isPlaying());  // keeps time without a device
}

TEST_F(AudioTest, VibrationLeavesATraceEvent) {
  TraceCapture trace;
  Audio::Vibrate();
  EXPECT_EQ(trace.Count("vibrate"), 1);
  EXPECT_TRUE(Audio::IsSilent());
}

}  // namespace
}  // namespace eng

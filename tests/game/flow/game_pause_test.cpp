/*
 * Checks that leaving the game window freezes game time and sound and shows an overlay, and that
 * coming back restores what was running before. SDL events are built by hand and passed straight
 * to ApplyPauseEvent, so no real window has to lose focus. Frames are then run to see whether the
 * game clock moves.
 */
#include <SDL.h>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/render/window.h"
#include "engine/ui/graphic.h"
#include "game/flow/game_pause.h"
#include "tests/game/game_fixture.h"

namespace test {
namespace {

// The rest of the event stays zero, as the tests depend on its type and window event code alone.
SDL_Event WindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

SDL_Event AppEvent(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

class GamePauseTest : public GameFixture {};

TEST_F(GamePauseTest, LosingFocusOrGoingToTheBackgroundStopsGameTimeUntilReturn) {
  struct Row {
    const char* what;
    SDL_Event away, back;
  } rows[] = {
      {"focus", WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
      {"minimise", WindowEvent(SDL_WINDOWEVENT_MINIMIZED), WindowEvent(SDL_WINDOWEVENT_RESTORED)},
      {"background", AppEvent(SDL_APP_WILLENTERBACKGROUND), AppEvent(SDL_APP_DIDENTERFOREGROUND)},
  };
  game::GamePause* pause = game::GamePause::Create();
  eng::GameObject* overlay = pause->Overlay.Get();
  ASSERT_TRUE(overlay);
  EXPECT_EQ(overlay->GetComponentInChildren<eng::ui::Text>(true)->text, "PAUSED");
  eng::Time::SetTimeScale(0.5f);  // a slow motion running when focus goes is kept
  eng::Engine::RunFrames(2);
  for (const Row& r : rows) {
    // Each row needs the one before it to have resumed fully, as all three share one pause object
    // and one clock.
    EXPECT_FALSE(overlay->activeSelf()) << r.what;
    eng::render::ApplyPauseEvent(r.away);
    // Read after the away event and before the frames, so even a single frame of progress would
    // show.
    const float at = eng::Time::time();
    eng::Engine::RunFrames(30);
    EXPECT_FLOAT_EQ(eng::Time::time(), at) << r.what << ": game time stands still";
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0) << r.what;
    EXPECT_TRUE(eng::Audio::IsPaused()) << r.what;
    EXPECT_TRUE(overlay->activeInHierarchy()) << r.what;

    eng::render::ApplyPauseEvent(r.back);
    eng::Engine::RunFrames(30);
    // 30 frames are half a second, and at half speed that is 0.25 s of game time. Time spent away
    // is not caught up.
    EXPECT_NEAR(eng::Time::time(), at + 0.25f, 1e-3) << r.what << ": runs again at half speed";
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.5f) << r.what;
    EXPECT_FALSE(eng::Audio::IsPaused()) << r.what;
    EXPECT_FALSE(overlay->activeInHierarchy()) << r.what;
  }
}

TEST_F(GamePauseTest, OnlyTheWindowsOwnEventsPause) {
  game::GamePause* pause = game::GamePause::Create();
  eng::render::ApplyPauseEvent(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED));
  eng::render::ApplyPauseEvent(AppEvent(SDL_KEYDOWN));
  eng::Engine::RunFrames(3);
  EXPECT_FALSE(pause->IsPaused());
  // Time has to move as well, so a pause that IsPaused failed to report would still be noticed.
  EXPECT_GT(eng::Time::time(), 0);
}

}  // namespace
}  // namespace test

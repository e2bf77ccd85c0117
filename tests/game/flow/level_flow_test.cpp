/*
 * Follows the game from the splash scene into the main scene, and from the menu state into
 * driving, reloading and changing level. A stored record supplies the highest unlocked level,
 * while GameModels::CurrentLevel picks the level that the main scene builds. Tests that start at
 * the splash scene let it load or seed the record; those that go straight to the main scene load
 * the record and choose the level first. Results are read from the scene, the stored JSON and
 * captured trace events.
 */
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/trace.h"
#include "game/controls/controller_gas_brake.h"
#include "game/flow/game_context.h"
#include "game/flow/game_manager.h"
#include "game/flow/hud_manager.h"
#include "game/flow/test_level.h"
#include "game/level/level_manager.h"
#include "game/save/car_models.h"
#include "game/save/steering_models.h"
#include "tests/game/game_fixture.h"

using game::GameModels;

namespace {
class LevelFlowTest : public test::GameFixture {};

// Writes the record straight into the store, so it has to run before the record is loaded. Gold is
// 5 where a seeded record has 0, which shows whether a later run overwrote it.
void StoreRecordWithMaxLevel(int maxLevel) {
  eng::KeyValueStore::Main().SetString(
      "vellConfig", R"({"GameData":{"Gold":5,"MaxLevel":)" + std::to_string(maxLevel) + R"(},"IsFirst":true})");
}
}  // namespace

TEST_F(LevelFlowTest, SplashBarFillsInSingleFloatStepsAndLoadsOnThe221st) {
  // The sum of 220 additions of 0.01f lies just below 2.2f.
  game::SplashManager bar;
  for (int i = 1; i <= 220; ++i) ASSERT_FALSE(bar.Step()) << "step " << i;
  EXPECT_TRUE(bar.Step());

  eng::SceneManager::LoadScene(game::SplashSceneName);
  eng::GameObject* fill = eng::GameObject::Find("Canvas/LoadingBar/Bar");
  ASSERT_NE(fill, nullptr);
  eng::Engine::RunFrames(11);  // frame 1 starts the bar; each step then takes one frame
  float expected = 0;
  // Summed step by step like the bar itself, so the expected value picks up the same float
  // rounding. The fill is then about 0.1 / 2.2, or 0.045.
  for (int i = 0; i < 10; ++i) expected += 0.01f;
  EXPECT_FLOAT_EQ(fill->transform()->localScale().x, expected / 2.2f);
  eng::Engine::RunFrames(210);  // frame 221: 220 steps
  EXPECT_EQ(eng::SceneManager::GetActiveScene().name, game::SplashSceneName);
  // 11 and 210 frames make 221, of which the first took no step. This tick takes step 221, the one
  // that loads the main scene.
  eng::Engine::Tick(1 / 60.f);
  EXPECT_EQ(eng::SceneManager::GetActiveScene().name, game::MainSceneName);
}

TEST_F(LevelFlowTest, FirstRunSeedsTheRecordAndStartsOnLevelOne) {
  // Capturing has to begin before the splash scene loads, or the car spawned on the way into the
  // main scene could be missed.
  eng::TraceCapture trace;
  eng::SceneManager::LoadScene(game::SplashSceneName);
  RunUntilScene(game::MainSceneName);
  nlohmann::json stored = Stored();
  EXPECT_EQ(stored["GameData"]["MaxLevel"], 1);
  EXPECT_EQ(stored["GameData"]["Gold"], 0);
  EXPECT_EQ(stored["IsFirst"], true);
  EXPECT_TRUE(game::CarModels::IsBuy(0));
  EXPECT_TRUE(game::SteeringModels::IsBuy(0));
  EXPECT_EQ(eng::KeyValueStore::Main().GetInt("sound"), 1);
  EXPECT_EQ(eng::KeyValueStore::Main().GetInt("music"), 1);
  EXPECT_EQ(eng::KeyValueStore::Main().GetInt("vibration"), 1);
  EXPECT_EQ(GameModels::CurrentLevel, 1);
  EXPECT_NE(eng::GameObject::Find("Level_1"), nullptr);
  auto spawned = trace.OfType("car_spawned");
  ASSERT_EQ(spawned.size(), 1u);
  EXPECT_EQ(spawned[0]["id"], 0);
}

TEST_F(LevelFlowTest, ALaterRunStartsOnTheHighestUnlockedLevel) {
  StoreRecordWithMaxLevel(12);
  eng::SceneManager::LoadScene(game::SplashSceneName);
  RunUntilScene(game::MainSceneName);
  EXPECT_EQ(GameModels::CurrentLevel, 12);
  EXPECT_NE(eng::GameObject::Find("Level_12"), nullptr);
  EXPECT_EQ(Stored()["GameData"]["Gold"], 5) << "no seeding on a later run";
}

TEST_F(LevelFlowTest, StartLevelSkipsTheBar) {
  // Set before the scene load, because the splash scene reads it on its way to the main scene.
  game::SplashManager::StartLevel = 7;
  eng::SceneManager::LoadScene(game::SplashSceneName);
  // RunUntilScene returns the number of frames it took: at most 2 here, against more than 220 with
  // the bar.
  EXPECT_LE(RunUntilScene(game::MainSceneName), 2);
  EXPECT_NE(eng::GameObject::Find("Level_7"), nullptr);
  EXPECT_EQ(Stored()["GameData"]["MaxLevel"], 1) << "the record is seeded as usual";
}

TEST_F(LevelFlowTest, CarSpawnsAtTheLevelsCarPoint) {
  // The splash scene is bypassed, so the test has to load the record and choose the level itself
  // before the main scene builds it.
  game::VellSave::LoadVellConfig();
  GameModels::CurrentLevel = 2;
  eng::SceneManager::LoadScene(game::MainSceneName);
  auto* gm = game::GameManager::Instance();
  ASSERT_NE(gm->Car.Get(), nullptr);
  auto* level = eng::FindObjectOfType<game::LevelManager>();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(gm->Car->transform()->position(), level->CarPoint->position());
  EXPECT_FALSE(gm->IsEndGame());
  // A handle turns false once its object is destroyed, whereas a plain pointer to the old car
  // could not be tested after LoadCar.
  eng::Handle<game::Cars> first = gm->Car;
  gm->LoadCar(3);
  EXPECT_FALSE(first) << "the old car is gone at once";
  EXPECT_EQ(gm->Car->id, 3);
  // Counted with no frame run in between, so the old car may not linger next to the new one until
  // the end of a frame.
  EXPECT_EQ(eng::FindObjectsOfType<game::Cars>().size(), 1u);
}

TEST_F(LevelFlowTest, DrivingStateStartsOncePerScene) {
  // The highest level, 9, and the level played, 4, differ on purpose: the level trace must report
  // 4, while the analytics events must report 9.
  StoreRecordWithMaxLevel(9);
  game::VellSave::LoadVellConfig();
  GameModels::CurrentLevel = 4;
  eng::SceneManager::LoadScene(game::MainSceneName);
  eng::Engine::Tick(1 / 60.f);  // the menu state is shown on the first frame
  auto* hud = game::HudManager::Instance();
  EXPECT_FALSE(hud->IsShowGamePlay());
  EXPECT_TRUE(eng::GameObject::Find("Canvas/ButtonMap"));
  EXPECT_FALSE(eng::GameObject::Find("Canvas/PanelLife"));

  // Begins after the scene load and the menu frame, so the counts below cover just the two
  // ShowGamePlay calls.
  eng::TraceCapture trace;
  hud->ShowGamePlay();
  // The second call must do nothing: one level start and two analytics events are expected in
  // total, not twice that.
  hud->ShowGamePlay();
  EXPECT_TRUE(hud->IsShowGamePlay());
  EXPECT_FALSE(eng::GameObject::Find("Canvas/ButtonMap"));
  EXPECT_TRUE(eng::GameObject::Find("Canvas/PanelLife"));
  auto starts = trace.OfType("level");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0]["what"], "start");
  EXPECT_EQ(starts[0]["level"], 4);
  auto events = trace.OfType("analytics");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["name"], "play_9") << "the highest unlocked level, not the one replayed";
  EXPECT_EQ(events[1]["name"], "play_level");
  EXPECT_EQ(events[1]["params"]["level"], 9);
  EXPECT_EQ(game::GameContext::GetCurrentLevel(), 9);
}

TEST_F(LevelFlowTest, ReloadRequestsAnInterstitialThenRestartsInTheMenuState) {
  game::VellSave::LoadVellConfig();
  GameModels::CurrentLevel = 1;
  eng::SceneManager::LoadScene(game::MainSceneName);
  eng::Engine::Tick(1 / 60.f);
  game::HudManager::Instance()->ShowGamePlay();
  eng::TraceCapture trace;
  game::GameManager::Instance()->OnClickReload();
  // Guards the indexing below. The ad request must be the very first event, which puts it ahead of
  // the scene load that the same click causes.
  ASSERT_GE(trace.Events().size(), 2u);
  EXPECT_EQ(trace.Events()[0]["type"], "ad");
  EXPECT_EQ(trace.Events()[0]["what"], "request");
  EXPECT_EQ(trace.OfType("scene_loaded").size(), 1u);
  eng::Engine::Tick(1 / 60.f);
  EXPECT_FALSE(game::HudManager::Instance()->IsShowGamePlay());
}

TEST_F(LevelFlowTest, HideControllerBrakesBeforeHidingTheControls) {
  game::VellSave::LoadVellConfig();
  GameModels::CurrentLevel = 1;
  eng::SceneManager::LoadScene(game::MainSceneName);
  auto* gas = game::ControllerGasBrake::Instance();
  // The pedal is held when the controls are hidden. HideController has to release it, or IsMove
  // would stay true with no button left on screen to let go of.
  gas->Move(true);
  game::HudManager::Instance()->HideController();
  EXPECT_FALSE(gas->IsMove);
  EXPECT_FALSE(eng::GameObject::Find("Canvas/Controller"));
}

TEST_F(LevelFlowTest, TestLevelNextWrapsFromSixtyToOne) {
  struct Row {
    int before, after;
  } rows[] = {{1, 2}, {59, 60}, {60, 1}};
  // Each row stores and loads its own record, so the level written by the previous row does not
  // carry over. 59 still steps to 60, and just 60 goes back to 1.
  for (auto r : rows) {
    StoreRecordWithMaxLevel(r.before);
    game::VellSave::LoadVellConfig();
    eng::SceneManager::LoadScene(game::SplashSceneName);
    auto* t = eng::GameObject::Create("Next")->AddComponent<game::TestLevel>();
    t->OnClickNext();
    EXPECT_EQ(Stored()["GameData"]["MaxLevel"], r.after) << r.before;
    EXPECT_EQ(eng::SceneManager::GetActiveScene().buildIndex, 1);
  }
}

TEST_F(LevelFlowTest, OnlyTheLevelBeingPlayedStaysBuilt) {
  // Playing level 4 between two attempts at level 3 leaves nothing of level 4 behind: the
  // second attempt at level 3 has exactly the objects of the first.
  auto attempt = [](int level) {
    GameModels::CurrentLevel = level;
    eng::SceneManager::LoadScene(game::MainSceneName);  // outside a frame: at once
    EXPECT_NE(eng::GameObject::Find("Level_" + std::to_string(level)), nullptr);
    // Counts every live engine object, so anything left over from another level shows up even if
    // no lookup by name would find it.
    return eng::Object::LiveCount();
  };
  const std::size_t first = attempt(3);
  const std::size_t other = attempt(4);
  EXPECT_NE(other, first) << "the levels differ, so the count tells them apart";
  // Objects kept from level 4 would push this count above the first attempt's.
  EXPECT_EQ(attempt(3), first);
  EXPECT_EQ(attempt(3), first) << "a replay reuses the level";
}

/*
 * Plays loaded levels through the driving fixture and checks the life, gold and level panels twice
 * over: by the icons and labels they show, and by the events they leave in the trace. A capture
 * counts what is traced while it lives, so each test opens one just before the step it measures.
 * Losing the last life ends the level only after a delay, so those tests step the clock before
 * they look for the lose event and its popup.
 */
#include "engine/core/trace.h"
#include "game/flow/hud_manager.h"
#include "game/hud/panel_gold_ui.h"
#include "game/hud/panel_level_ui.h"
#include "game/hud/panel_life_ui.h"
#include "tests/game/controls/driving_fixture.h"

namespace test {
namespace {

using game::PanelLifeUI;

class PanelTest : public DrivingTest {
 protected:
  static int IconsShown() {
    int n = 0;
    for (auto& icon : PanelLifeUI::Instance()->LifeList) n += icon->activeSelf();
    return n;
  }
  // Only requests count, so one interstitial that goes on to trace other events still adds one.
  // The && binds tighter than the +=, so each event adds 0 or 1.
  static int AdRequests(const eng::TraceCapture& t) {
    int n = 0;
    for (auto& e : t.OfType("ad")) n += e["format"] == "interstitial" && e["what"] == "request";
    return n;
  }
};

TEST_F(PanelTest, EachDeathTakesALifeWithAdsAtThreeAndOneAndTheLastLosesLater) {
  LoadLevel();
  eng::TraceCapture start;
  game::HudManager::Instance()->ShowGamePlay();
  EXPECT_EQ(PanelLifeUI::Instance()->GetMaxLife(), 5);
  EXPECT_EQ(IconsShown(), 5);
  EXPECT_EQ(AdRequests(start), 0) << "full lives: no interstitial";
  EXPECT_EQ(start.Count("tooltip"), 0);

  // Each row is the state after one more life is taken from the five, so the rows depend on their
  // order: the interstitial is asked for on reaching 3 and 1, and the step to 0 shows no tooltip.
  struct Row {
    int remaining, ads;
    bool tooltip;
  } rows[] = {{4, 0, true}, {3, 1, true}, {2, 0, true}, {1, 1, true}, {0, 0, false}};
  for (const Row& r : rows) {
    eng::TraceCapture trace;
    PanelLifeUI::Instance()->UpdateLife(1);
    EXPECT_EQ(IconsShown(), r.remaining);
    EXPECT_EQ(AdRequests(trace), r.ads) << r.remaining;
    auto life = trace.OfType("life");
    ASSERT_EQ(life.size(), 1u);
    EXPECT_EQ(life[0]["remaining"], r.remaining);
    auto tips = trace.OfType("tooltip");
    ASSERT_EQ(tips.size(), r.tooltip ? 1u : 0u) << r.remaining;
    if (r.tooltip) {
      EXPECT_EQ(tips[0]["text"], "-1 Life");
    }
  }
  EXPECT_FALSE(eng::GameObject::Find("Canvas/Controller")) << "controls hidden";
  EXPECT_FLOAT_EQ(Physics()->Brake, 1) << "and the car braked";

  eng::TraceCapture lose;
  // 1.4 s and then 1.55 s after the last life bracket the delay: nothing yet at the first, the
  // lose event and its popup by the second.
  Seconds(1.4f);
  EXPECT_EQ(lose.Count("level"), 0);
  Seconds(0.15f);
  auto level = lose.OfType("level");
  ASSERT_EQ(level.size(), 1u);
  EXPECT_EQ(level[0]["what"], "lose");
  auto popups = lose.OfType("popup");
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0]["name"], "PopupLose");
}

TEST_F(PanelTest, DeathLosesAtOnceWithoutATooltip) {
  LoadLevel();
  game::HudManager::Instance()->ShowGamePlay();
  eng::TraceCapture trace;
  PanelLifeUI::Instance()->Death();
  EXPECT_EQ(IconsShown(), 0);
  EXPECT_EQ(trace.Count("tooltip"), 0);
  EXPECT_FALSE(eng::GameObject::Find("Canvas/Controller"));
  Seconds(1.6f);
  EXPECT_EQ(trace.Count("popup"), 1);
}

TEST_F(PanelTest, TheLastLifeLostInADeathAreaIsNotRevived) {
  LoadLevel();
  game::HudManager::Instance()->ShowGamePlay();
  // Four of the five lives go first, so the fall below takes the last one.
  for (int i = 0; i < 4; ++i) PanelLifeUI::Instance()->UpdateLife(1);
  Frames(2);
  eng::TraceCapture trace;
  Car()->transform()->SetPosition({0, game::TestTrack::DeathFloorY - 1.5f, 0});
  Seconds(1.2f);
  EXPECT_EQ(trace.Count("revive"), 0);
  EXPECT_TRUE(Manager()->IsEndGame());
  Seconds(0.4f);
  EXPECT_EQ(trace.OfType("level").at(0)["what"], "lose");
}

TEST_F(PanelTest, GoldCountsTheCoinsOfThisAttemptOnly) {
  LoadLevel();
  EXPECT_EQ(game::PanelGoldUI::Instance()->TxtGold->text, "0");
  for (int i = 0; i < 7; ++i) game::PanelGoldUI::Instance()->UpdateGold(10);
  EXPECT_EQ(game::PanelGoldUI::Instance()->TxtGold->text, "70");
  LoadLevel();
  EXPECT_EQ(game::PanelGoldUI::Instance()->TotalGoldClaim, 0) << "a retry starts from nothing";
  EXPECT_EQ(Stored()["GameData"]["Gold"], 0) << "a lost level keeps none of it";
}

TEST_F(PanelTest, LevelLabelsReadTheCurrentLevel) {
  // Level 12 is played with 20 unlocked, so a label that showed the highest level would fail here.
  LoadLevel(12, 20);
  auto* panel = game::PanelLevelUI::Instance();
  EXPECT_EQ(panel->TxtLevelMenu->text, "LEVEL 12");
  game::HudManager::Instance()->ShowGamePlay();
  EXPECT_EQ(panel->TxtLevelGame->text, "LEVEL 12");
}

}  // namespace
}  // namespace test

/*
 * Plays through what follows a won or lost level: the claims and their rewarded video, the free
 * car popup, the lose countdown and the exit question. The tests load a level, end it through the
 * game manager, then press buttons by touch, key or pad or call their handlers, and check the
 * stored record, the trace and the visible objects. Rewards arrive through the ad manager's
 * callback, which most tests call themselves; the last one runs real ad cards. Many steps wait on
 * timers, so the order and length of the waits are part of what is tested.
 */
#include "engine/core/trace.h"
#include "engine/sdk/ad_card.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "game/ads/ad_sdk_settings.h"
#include "game/ads/ads_manager.h"
#include "game/ads/ads_reward_id.h"
#include "game/level/level_manager.h"
#include "game/flow/keyboard_menu.h"
#include "game/flow/menu_manager.h"
#include "game/hud/panel_gold_ui.h"
#include "game/popups/popup_confirm.h"
#include "game/popups/popup_lose.h"
#include "game/popups/popup_win.h"
#include "game/save/car_models.h"
#include "tests/game/controls/driving_fixture.h"

namespace test {
namespace {

using game::AdsRewardID;
using game::GameModels;
using game::PopupLose;
using game::PopupWin;

class WinLoseTest : public DrivingTest {
 protected:
  // The base set-up makes the fresh engine, so the tweens are installed after it.
  void SetUp() override {
    DrivingTest::SetUp();
    eng::Tweens::Install();
  }
  // Rests on Find not returning hidden objects: a button that exists but is switched off counts as
  // not shown.
  static bool Shown(const char* name) { return eng::GameObject::Find(name) != nullptr; }
  /// Opens the win popup with a level reward of 50 and 120 gold of coins picked up.
  static PopupWin* Win() {
    // Both amounts must be in place before Win, because the popup's labels are read as soon as it
    // opens: 50 + 120 gives "+170" and three times that "+510".
    eng::FindObjectOfType<game::LevelManager>()->Gold = 50;
    game::PanelGoldUI::Instance()->TotalGoldClaim = 120;
    game::GameManager::Instance()->Win();
    return PopupWin::Instance();
  }
  // Reads the record back from the store, so a reward that was only added in memory would not
  // count.
  static int Gold() { return Stored()["GameData"]["Gold"].get<int>(); }
  static int MaxLevel() { return Stored()["GameData"]["MaxLevel"].get<int>(); }
  /// The reward the ad manager would grant for the video it was last asked for.
  static void Grant(int id) { game::AdsManager::Instance()->RewardCallback(id); }
};

TEST_F(WinLoseTest, ThePlainClaimPaysLevelGoldPlusCoinsAfterTwoSeconds) {
  LoadLevel(3, 3);
  PopupWin* win = Win();
  EXPECT_EQ(win->TxtGold->text, "+170");
  EXPECT_EQ(win->TxtGoldX3->text, "+510");
  EXPECT_EQ(Gold(), 0) << "nothing is paid on opening";
  EXPECT_EQ(MaxLevel(), 4) << "the next level is unlocked on opening";
  EXPECT_FALSE(Shown("ButtonGold"));
  EXPECT_TRUE(Shown("ButtonX3"));
  EXPECT_FALSE(Shown("ButtonCamera")) << "the driving buttons hide";
  // 1.9 s and then 2.05 s after opening bracket the two seconds for which the plain claim stays
  // hidden.
  Seconds(1.9f);
  EXPECT_FALSE(Shown("ButtonGold"));
  Seconds(0.15f);
  ASSERT_TRUE(Shown("ButtonGold"));

  // Opened only now, so the win popup's own opening is left out and the two events are its closing
  // and the free car popup's opening, in that order.
  eng::TraceCapture trace;
  eng::Vector2 at = Centre("ButtonGold");
  Down(at);
  Up(at);
  EXPECT_EQ(Gold(), 170);
  EXPECT_FALSE(win->PopupBase->IsShow());
  auto popups = trace.OfType("popup");
  ASSERT_EQ(popups.size(), 2u);
  EXPECT_EQ(popups[0]["name"], "PopupWin");
  EXPECT_EQ(popups[0]["open"], false);
  EXPECT_EQ(popups[1]["name"], "PopupFreeCar");
  EXPECT_EQ(popups[1]["open"], true);
}

TEST_F(WinLoseTest, TheTripledRewardReplacesThePlainOneAndOnlyItsOwnIdCounts) {
  LoadLevel(3, 3);
  PopupWin* win = Win();
  // With no video ready the click only records which reward was asked for. The gold comes from the
  // callback alone, which the grants below call by hand.
  win->OnClickX3();
  Seconds(1);
  EXPECT_EQ(game::AdsManager::Instance()->RewardId(), AdsRewardID::X3Gold);
  EXPECT_EQ(Gold(), 0) << "no ad ready: nothing happens";
  EXPECT_TRUE(Shown("ButtonX3"));
  Grant(AdsRewardID::Revive);
  EXPECT_EQ(Gold(), 0) << "another reward's id is ignored";
  EXPECT_TRUE(Shown("ButtonX3"));

  Grant(AdsRewardID::X3Gold);
  EXPECT_EQ(Gold(), 510);
  EXPECT_FALSE(Shown("ButtonX3"));
  EXPECT_TRUE(Shown("TouchX3"));
  Grant(AdsRewardID::X3Gold);
  EXPECT_EQ(Gold(), 510) << "paid once";
  // With the second waited above, 2.5 s have passed since the popup opened, well beyond the time
  // at which the plain claim would have appeared.
  Seconds(1.5f);
  EXPECT_FALSE(Shown("ButtonGold")) << "the plain claim never shows after the triple";
  win->OnClickTouchX3();
  EXPECT_EQ(Gold(), 510);
  EXPECT_TRUE(Shown("PopupFreeCar/PanelMain"));
}

// Level 2 is won with 5 unlocked: writing "this level plus one" would take the highest level back
// to 3.
TEST_F(WinLoseTest, WinningAReplayedLevelUnlocksNothing) {
  LoadLevel(2, 5);
  Win();
  EXPECT_EQ(game::VellSave::VellConfig.GameData->MaxLevel, 5);
}

TEST_F(WinLoseTest, TheFreeCarPopupCountsTheWinAndStartsTheNextLevel) {
  LoadLevel(3, 3);
  Win();
  // Past the two seconds after which the plain claim shows, so the handler is called at a time
  // when the player could press it.
  Seconds(2.1f);
  PopupWin::Instance()->OnClickClaim();
  EXPECT_EQ(game::CarModels::GetCarData().NumberLevel, 1);
  EXPECT_FALSE(Shown("ButtonTouch"));
  Seconds(2.6f);
  ASSERT_TRUE(Shown("ButtonTouch")) << "once the bar has filled";
  // One win out of the three needed: the label counts it and the bar's x scale is the same
  // fraction, 1/3.
  EXPECT_EQ(eng::GameObject::Find("TxtLevel")->GetComponent<eng::ui::Text>()->text, "1/3");
  EXPECT_NEAR(eng::GameObject::Find("Bar")->transform()->localScale().x, 1.0f / 3, 1e-4f);
  eng::TraceCapture trace;
  eng::Vector2 at = Centre("ButtonTouch");
  Down(at);
  Up(at);
  // The new scene is looked for only after two frames, which give the tap time to lead to the
  // load.
  Frames(2);
  EXPECT_EQ(GameModels::CurrentLevel, 4);
  EXPECT_EQ(trace.Count("scene_loaded"), 1);
}

// Each row is one second after the one before. The label goes from 5 down to 1 and is gone after
// the fifth second, while the replay button appears with the 3 and stays.
TEST_F(WinLoseTest, TheLoseCountdownStepsEachSecondAndShowsReplayFromThree) {
  LoadLevel(3, 3);
  game::GameManager::Instance()->Lose();
  PopupLose* lose = PopupLose::Instance();
  EXPECT_EQ(lose->TxtTime->text, "5");
  EXPECT_FALSE(Shown("ButtonReplay"));
  EXPECT_FLOAT_EQ(lose->Title->localPosition().y, 800);
  struct Row {
    const char* text;  // "" once the countdown label is gone
    bool replay;
  } rows[] = {{"4", false}, {"3", true}, {"2", true}, {"1", true}, {"", true}};
  for (const Row& r : rows) {
    Seconds(1);
    EXPECT_EQ(Shown("TxtTime"), *r.text != 0) << r.text;
    if (*r.text) {
      EXPECT_EQ(lose->TxtTime->text, r.text);
    }
    EXPECT_EQ(Shown("ButtonReplay"), r.replay) << r.text;
  }
  EXPECT_EQ(lose->Time(), 0);
  EXPECT_FLOAT_EQ(lose->Title->localPosition().y, 177);
  Seconds(3);
  EXPECT_TRUE(lose->PopupBase->IsShow()) << "open until the player acts";

  eng::TraceCapture trace;
  eng::Vector2 at = Centre("ButtonReplay");
  Down(at);
  Up(at);
  Frames(2);
  EXPECT_EQ(trace.Count("scene_loaded"), 1);
  EXPECT_EQ(GameModels::CurrentLevel, 3) << "the same level again";
}

// The rows cover a first loss, which unlocks level 4, a replay of level 2, which moves on to 3 but
// keeps 5 unlocked, and level 60, where both numbers stay at 60. Each row loads its own level and
// highest level, so nothing carries over from the row before.
TEST_F(WinLoseTest, SkippingByAdUnlocksAndPlaysTheNextLevelButNeverPastSixty) {
  struct Row {
    int level, maxLevel, nextLevel, maxAfter;
  } rows[] = {{3, 3, 4, 4}, {2, 5, 3, 5}, {60, 60, 60, 60}};
  for (const Row& r : rows) {
    LoadLevel(r.level, r.maxLevel);
    game::GameManager::Instance()->Lose();
    PopupLose::Instance()->OnClickRevive();
    Grant(AdsRewardID::X3Gold);
    EXPECT_EQ(GameModels::CurrentLevel, r.level) << "another reward's id is ignored";
    Grant(AdsRewardID::Revive);
    Frames(2);
    EXPECT_EQ(GameModels::CurrentLevel, r.nextLevel) << r.level;
    EXPECT_EQ(MaxLevel(), r.maxAfter) << r.level;
  }
}

TEST_F(WinLoseTest, TheMenuAsksBeforeTheGameQuits) {
  LoadLevel(3, 3);
  auto* menu = eng::GameObject::Create("Menu")->AddComponent<game::MenuManager>();
  menu->OnClickExit();
  auto* confirm = game::PopupConfirm::Instance();
  EXPECT_EQ(confirm->TxtTitle->text, "EXIT GAME");
  EXPECT_EQ(confirm->TxtMessage->text, "Are you sure exit this game?");
  eng::Vector2 no = Centre("ButtonNo");
  Down(no);
  Up(no);
  EXPECT_FALSE(eng::Engine::QuitRequested());
  EXPECT_FALSE(Shown("PopupConfirm/PanelMain"));
  menu->OnClickExit();
  Frames(30);
  eng::Vector2 yes = Centre("ButtonYes");
  Down(yes);
  Up(yes);
  EXPECT_TRUE(eng::Engine::QuitRequested());
}

TEST_F(WinLoseTest, EscapeAsksToExitAndEnterTakesThePopupsFirstButton) {
  LoadLevel(3, 3);
  // Press and release go into separate frames, so the game sees the key go down and come up again,
  // and a second use counts as a new press.
  auto key = [](eng::KeyCode k) {
    eng::Input::QueueKey(k, true);
    Frames(1);
    eng::Input::QueueKey(k, false);
    Frames(1);
  };
  // The return value tells whether there was a button to press; with no popup open it must be
  // false.
  EXPECT_FALSE(game::KeyboardMenu::PressPopupButton()) << "no popup open";
  key(eng::KeyCode::Escape);
  auto* confirm = game::PopupConfirm::Instance();
  EXPECT_EQ(confirm->TxtTitle->text, "EXIT GAME");
  ASSERT_TRUE(confirm->PopupBase->IsShow());
  key(eng::KeyCode::Escape);
  EXPECT_FALSE(confirm->PopupBase->IsShow()) << "Escape again answers no";
  EXPECT_FALSE(eng::Engine::QuitRequested());

  // The win popup: its first active button is the triple claim until the plain one shows.
  Win();
  Frames(1);
  // Opened after the win and one more frame, so ads asked for by the win itself are not counted
  // and the one event belongs to the key.
  eng::TraceCapture trace;
  key(eng::KeyCode::Space);
  EXPECT_EQ(trace.Count("ad"), 1) << "Space asked for the triple claim's video";

  key(eng::KeyCode::Escape);
  Frames(30);
  key(eng::KeyCode::Return);
  EXPECT_TRUE(eng::Engine::QuitRequested()) << "Enter takes yes, the exit popup's first button";
}

// While an ad's card is up the keys and the pad reach only its buttons: the win popup under it
// neither claims nor asks to exit, and an early close by key earns nothing, as a tap would.
TEST_F(WinLoseTest, AShownAdTakesTheKeysAndPadAndThePopupUnderItWaits) {
  // Any call for this pad must use the same id: the adding, each button and the removal at the
  // end.
  constexpr int kPad = -50;
  auto key = [](eng::KeyCode k) {
    eng::Input::QueueKey(k, true);
    Frames(1);
    eng::Input::QueueKey(k, false);
    Frames(1);
  };
  auto pad = [](eng::PadButton b) {
    eng::Input::QueuePadButton(kPad, b, true);
    Frames(1);
    eng::Input::QueuePadButton(kPad, b, false);
    Frames(1);
  };
  // Asks for the card each time instead of keeping a pointer, because several cards come and go
  // during the test.
  auto card = [] { return eng::sdk::AdCard::Current(); };
  // The settings must be set before Configure passes them on, and both before the level loads.
  // With closing after the countdown off, the card waits for a button; the waits below are chosen
  // around its two-second countdown.
  game::GameSettings::Set("ad_network.close_after_countdown", false);
  game::GameSettings::Set("ad_network.countdown_seconds", 2.0);
  game::AdSdkSettings::Configure();
  LoadLevel(3, 3);
  eng::Input::QueuePadAdded(kPad);
  // The ads need time to load. The assertion below stops the test here if one is not ready, since
  // no card could open later.
  Seconds(2);
  game::AdsManager* ads = game::AdsManager::Instance();
  ASSERT_TRUE(ads->IsInterAvailable() && ads->IsVideoAvailable());
  auto* menu = eng::FindObjectOfType<game::KeyboardMenu>();
  ASSERT_NE(menu, nullptr);
  eng::TraceCapture trace;
  // Counts over the whole test, as the capture is never renewed. The one reward expected at the
  // end therefore also proves that the video closed early gave none.
  auto rewarded = [&trace](const char* what) {
    int n = 0;
    for (auto& e : trace.OfType("ad"))
      n += e["format"].AsString() == "rewarded" && e["what"].AsString() == what;
    return n;
  };

  // The win's interstitial covers the popup: the focus is on its skip button only.
  PopupWin* win = Win();
  Frames(2);
  ASSERT_TRUE(card());
  // Three moves that would reach other buttons if the popup under the card could take the focus.
  // With one button to go to, it must stay where it is.
  for (eng::KeyCode k : {eng::KeyCode::Tab, eng::KeyCode::DownArrow, eng::KeyCode::Tab}) {
    key(k);
    ASSERT_TRUE(menu->FocusShown());
    EXPECT_EQ(menu->Focused()->name, "ButtonSkipAd");
  }
  EXPECT_EQ(eng::GameObject::Find("FocusFrame")->GetComponent<eng::ui::Canvas>()->sortingOrder,
            eng::sdk::AdCard::SortingOrder + 1)
      << "the frame is drawn over the card";
  key(eng::KeyCode::Escape);
  Frames(2);
  EXPECT_FALSE(card()) << "Escape skipped the interstitial";
  EXPECT_EQ(rewarded("request"), 0) << "nothing under it was pressed";
  EXPECT_FALSE(game::PopupConfirm::Instance()->PopupBase->IsShow()) << "nor asked to exit";
  ASSERT_TRUE(win->PopupBase->IsShow());
  EXPECT_EQ(menu->Focused()->name, "ButtonX3") << "the focus is back on the popup";

  // A takes the triple claim; B during the countdown closes the video without the reward.
  pad(eng::PadButton::A);
  ASSERT_TRUE(card());
  EXPECT_EQ(rewarded("request"), 1);
  // One second is inside the two-second countdown, so closing now is an early close.
  Seconds(1);
  pad(eng::PadButton::B);
  Frames(2);
  EXPECT_FALSE(card());
  EXPECT_EQ(rewarded("closed"), 1);
  EXPECT_EQ(rewarded("reward"), 0) << "closed early";
  EXPECT_EQ(Gold(), 0);
  EXPECT_TRUE(win->PopupBase->IsShow());
  EXPECT_TRUE(Shown("ButtonX3"));
  EXPECT_FALSE(game::PopupConfirm::Instance()->PopupBase->IsShow()) << "B did not ask to exit";

  // Watched to the end, Enter on its close button pays the triple once; the plain claim, shown
  // under the card by now, is not pressed.
  Seconds(1.5f);
  // The early close used up the first video, so the wait above is for another to load; without one
  // the next press would open no card.
  ASSERT_TRUE(ads->IsVideoAvailable());
  pad(eng::PadButton::A);
  ASSERT_TRUE(card());
  // Just past the two-second countdown, when the close button that ends a fully watched video is
  // there.
  Seconds(2.1f);
  ASSERT_TRUE(Shown("ButtonCloseAd"));
  EXPECT_EQ(menu->Focused()->name, "ButtonCloseAd");
  key(eng::KeyCode::Return);
  Frames(2);
  EXPECT_FALSE(card());
  EXPECT_EQ(rewarded("reward"), 1);
  EXPECT_EQ(Gold(), 510);
  EXPECT_TRUE(Shown("TouchX3"));
  EXPECT_FALSE(Shown("PopupFreeCar/PanelMain")) << "the popup waits for its own press";
  eng::Input::QueuePadRemoved(kPad);
  // The removal is only queued, so one more frame runs to let it be handled before the test ends.
  Frames(1);
}

}  // namespace
}  // namespace test

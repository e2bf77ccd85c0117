// The popup framework: showing and hiding, the confirmation popup and the small widgets.
//
// clang-format off
// Index of this file:
// [SECTION] fixture
// [SECTION] showing and hiding
// [SECTION] confirmation
// [SECTION] widgets
// clang-format on
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/trace.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_factory.h"
#include "game/popups/button_ui.h"
#include "game/popups/change_button_text.h"
#include "game/popups/gold_ui.h"
#include "game/popups/popup_base.h"
#include "game/popups/popup_confirm.h"
#include "game/popups/rotate_item.h"
#include "game/popups/tooltip_ui.h"
#include "game/save/game_models.h"
#include "game/save/vell_save.h"
#include "tests/game/framework/sound_fixture.h"

namespace test {
namespace {

using eng::GameObject;
using game::PopupBase;
using game::PopupTweenType;

// [SECTION] fixture

class PopupFramework : public SoundFixture {
 protected:
  // gtest builds a fresh fixture for each test and runs this before the body. The override
  // replaces the base version, so SoundFixture::SetUp has to be called by hand.
  void SetUp() override {
    SoundFixture::SetUp();
    eng::Tweens::Install();
    eng::ui::Install(true);
    game::VellSave::ResetForTests();
    game::VellSave::LoadVellConfig();
    canvas = eng::ui::CreateCanvas("Canvas")->gameObject();
  }

  /// A popup root with an optional backdrop and a panel, both hidden.
  PopupBase* MakePopup(PopupTweenType type, bool withFade = true, float time = 0.5f) {
    GameObject* root = eng::ui::CreateRect(canvas, "Popup", {1920, 1080})->gameObject();
    auto* base = root->AddComponent<PopupBase>();
    // Without a backdrop, `fade` keeps its former value, which is null in a fresh fixture, so
    // FadeShown() reads false.
    if (withFade) {
      fade = eng::ui::CreateImage(root, "Fade", {1920, 1080})->gameObject();
      fade->SetActive(false);
      base->Fade = fade->transform();
    }
    panel = eng::ui::CreateImage(root, "PanelMain", {600, 400})->gameObject();
    panel->SetActive(false);
    base->PanelMain = panel->transform();
    base->TweenType = type;
    base->Time = time;
    // Position slides the panel from 900 units below up to the centre; the other types get a scale
    // from 0.2 to 1.
    base->Stats = type == PopupTweenType::Position
                      ? game::TweenStats{{0, -900, 0}, {0, 0, 0}}
                      : game::TweenStats{eng::Vector3(0.2f), eng::Vector3(1)};
    // A linear curve keeps mid-animation values easy to work out: half of Time means half of the
    // way.
    base->Curve = eng::AnimationCurve::Linear();
    return base;
  }
  static void Seconds(float s) { eng::Engine::RunSeconds(s); }
  bool PanelShown() const { return panel->activeSelf(); }
  // Null-checks `fade` because a popup may have no backdrop. PanelShown() has no such check and
  // needs MakePopup to have run first.
  bool FadeShown() const { return fade && fade->activeSelf(); }

  GameObject* canvas = nullptr;
  GameObject* panel = nullptr;
  GameObject* fade = nullptr;
};

// [SECTION] showing and hiding

TEST_F(PopupFramework, StaticShowsAndHidesInTheSameFrameWithNoTween) {
  PopupBase* p = MakePopup(PopupTweenType::Static);
  eng::TraceCapture trace;
  p->Show();
  EXPECT_TRUE(p->IsShow());
  EXPECT_TRUE(PanelShown());
  EXPECT_TRUE(FadeShown());
  // MakePopup still sets Time to 0.5 s here, so a zero count shows that Static ignores it.
  EXPECT_EQ(eng::Tweens::ActiveCount(), 0);
  p->Hide();
  EXPECT_FALSE(p->IsShow());
  EXPECT_FALSE(PanelShown());
  EXPECT_FALSE(FadeShown());
  auto popups = trace.OfType("popup");
  // ASSERT rather than EXPECT, because the lines below index both entries. The capture starts
  // before Show, so it holds one opening and one closing event.
  ASSERT_EQ(popups.size(), 2u);
  EXPECT_EQ(popups[0]["name"], "Popup");
  EXPECT_EQ(popups[0]["open"], true);
  EXPECT_EQ(popups[1]["open"], false);
}

TEST_F(PopupFramework, AnimatedHideReadsClosedAtOnceAndDeactivatesWhenItEnds) {
  // Each pass builds another popup, and `panel` and `fade` then point at the newest one.
  for (PopupTweenType type : {PopupTweenType::Scale, PopupTweenType::Position}) {
    PopupBase* p = MakePopup(type);
    p->Show();
    EXPECT_TRUE(p->IsShow());
    Seconds(0.25f);
    // Halfway through 0.5 s, scale is 0.2 + 0.8 * 0.5 = 0.6 and y is -900 * 0.5 = -450. The
    // tolerances allow for frame steps: at 1800 units per second, 40 units is about 0.022 s.
    if (type == PopupTweenType::Scale) {
      EXPECT_NEAR(panel->transform()->localScale().x, 0.6f, 0.05f) << "half way in";
    } else {
      EXPECT_NEAR(panel->transform()->localPosition().y, -450, 40) << "half way in";
    }
    // 0.25 + 0.3 = 0.55 s, just past the 0.5 s enter animation, so Hide starts from a panel at
    // rest.
    Seconds(0.3f);
    p->Hide();
    // IsShow() follows the request and not the objects: it turns false while the panel and
    // backdrop are still active.
    EXPECT_FALSE(p->IsShow());
    EXPECT_TRUE(PanelShown()) << "the panel leaves first";
    EXPECT_TRUE(FadeShown()) << "the backdrop stays while it leaves";
    // 0.45 s is still inside the 0.5 s leave; the further 0.1 s carries it past the end, where
    // both objects go inactive.
    Seconds(0.45f);
    EXPECT_TRUE(PanelShown());
    Seconds(0.1f);
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(FadeShown());
  }
}

TEST_F(PopupFramework, WithoutABackdropOnlyThePanelShowsAndExitEndsAnAnimationAtOnce) {
  PopupBase* p = MakePopup(PopupTweenType::Scale, false);
  p->Show();
  EXPECT_TRUE(PanelShown());
  // No time has run since Show, so the enter animation is cut off at its very start.
  p->Exit();
  EXPECT_FALSE(p->IsShow());
  EXPECT_FALSE(PanelShown());
  // Twice the animation time, long enough for a surviving tween to finish and show its effect.
  Seconds(1);
  EXPECT_FALSE(PanelShown()) << "the cancelled enter animation does nothing later";
}

TEST_F(PopupFramework, ShowingAgainDuringTheLeaveKeepsThePopupOpen) {
  PopupBase* p = MakePopup(PopupTweenType::Scale);
  p->Show();
  Seconds(0.6f);
  p->Hide();
  // The leave is 0.2 s into its 0.5 s when Show arrives.
  Seconds(0.2f);
  p->Show();
  // One second covers the 0.3 s the old leave had left and a whole new enter. If the old leave's
  // ending still ran, it would deactivate the panel within this time.
  Seconds(1);
  EXPECT_TRUE(p->IsShow());
  EXPECT_TRUE(PanelShown());
  EXPECT_FLOAT_EQ(panel->transform()->localScale().x, 1);
}

// [SECTION] confirmation

class ConfirmTest : public PopupFramework {
 protected:
  // Builds on a Static popup so that opening and closing take effect within the call and the tests
  // need not advance time. The references a scene would supply are wired by hand.
  game::PopupConfirm* MakeConfirm() {
    PopupBase* base = MakePopup(PopupTweenType::Static);
    auto* c = base->gameObject()->AddComponent<game::PopupConfirm>();
    c->PopupBase = base;
    yes = eng::ui::CreateButton(panel, "ButtonYes", {200, 100})->gameObject();
    no = eng::ui::CreateButton(panel, "ButtonNo", {200, 100})->gameObject();
    c->ButtonYes = yes;
    c->ButtonNo = no;
    c->TxtTitle = eng::ui::CreateText(panel, "TxtTitle", "", {400, 80});
    c->TxtMessage = eng::ui::CreateText(panel, "TxtMessage", "", {400, 80});
    c->TxtYes = eng::ui::CreateText(yes, "TxtYes", "", {200, 80});
    c->TxtNo = eng::ui::CreateText(no, "TxtNo", "", {200, 80});
    return c;
  }
  GameObject* yes = nullptr;
  GameObject* no = nullptr;
};

TEST_F(ConfirmTest, ANoticeWithoutNoButtonClosesOnYesWithNoCallback) {
  game::PopupConfirm* c = MakeConfirm();
  // Show returns the popup for chaining. HideNo has to follow it, since Show turns both buttons
  // on.
  c->Show("NOTICE", "NOT ENOUGH GOLD", nullptr, nullptr)->HideNo();
  EXPECT_EQ(c->TxtTitle->text, "NOTICE");
  EXPECT_EQ(c->TxtMessage->text, "NOT ENOUGH GOLD");
  // The label was created empty, so "Yes" is the default that Show fills in.
  EXPECT_EQ(c->TxtYes->text, "Yes");
  EXPECT_TRUE(yes->activeSelf());
  EXPECT_FALSE(no->activeSelf());
  // Both callbacks are null here: the click must skip the call and still close the popup.
  c->OnClickYes();
  EXPECT_FALSE(PanelShown());
}

TEST_F(ConfirmTest, TheCloseButtonRunsNeitherCallbackAndClearsBoth) {
  game::PopupConfirm* c = MakeConfirm();
  int yesCalls = 0, noCalls = 0;
  // The lambdas capture the counters by reference, so the popup must not run them after this test
  // body ends.
  c->Show("EXIT GAME", "Are you sure exit this game?", [&] { ++yesCalls; }, [&] { ++noCalls; });
  c->OnClickExit();
  EXPECT_FALSE(PanelShown());
  // The callbacks are tested as empty, not just as uncalled, because a kept one could run on a
  // later question.
  EXPECT_FALSE(c->YesCallback);
  EXPECT_FALSE(c->NoCallback);
  // Opened again without callbacks, nothing of the earlier question is left to run.
  c->Show("EXIT GAME", "Are you sure exit this game?", nullptr, nullptr);
  c->OnClickYes();
  c->Show("Q", "?", nullptr, [&] { ++noCalls; })->EditTextNo("Later");
  EXPECT_EQ(c->TxtNo->text, "Later");
  c->OnClickNo();
  // Yes was clicked once, on the question with no callbacks, so its counter stays 0. The single No
  // comes from the last question.
  EXPECT_EQ(yesCalls, 0);
  EXPECT_EQ(noCalls, 1);
  // The panel is closed by now, yet both read true: activeSelf is a button's own flag and does not
  // depend on its parent.
  EXPECT_TRUE(yes->activeSelf() && no->activeSelf()) << "both buttons come back on Show";
}

// [SECTION] widgets

TEST_F(PopupFramework, TheTooltipDropsInStaysAndRisesAway) {
  GameObject* root = eng::ui::CreateRect(canvas, "Tooltip", {1920, 1080})->gameObject();
  auto* tip = root->AddComponent<game::TooltipUI>();
  GameObject* strip = eng::ui::CreateImage(root, "Panel", {600, 100})->gameObject();
  strip->SetActive(false);
  tip->Panel = strip->transform();
  tip->TxtMessage = eng::ui::CreateText(strip, "TxtMessage", "", {500, 80});
  tip->Show("-1 Life");
  EXPECT_EQ(tip->TxtMessage->text, "-1 Life");
  EXPECT_TRUE(strip->activeSelf());
  // No frame has run yet, so Show itself places the strip at its starting height.
  EXPECT_FLOAT_EQ(strip->transform()->localPosition().y, 1100);
  // The checks fall at 0.55, 1.95, 2.25 and 2.6 s after Show: settled at 220, still there, on the
  // way up, then back at 1100 and inactive.
  Seconds(0.55f);
  EXPECT_FLOAT_EQ(strip->transform()->localPosition().y, 220);
  Seconds(1.4f);
  EXPECT_FLOAT_EQ(strip->transform()->localPosition().y, 220) << "still for 1.5 s";
  Seconds(0.3f);
  EXPECT_GT(strip->transform()->localPosition().y, 220);
  EXPECT_TRUE(strip->activeSelf());
  Seconds(0.35f);
  EXPECT_FLOAT_EQ(strip->transform()->localPosition().y, 1100);
  EXPECT_FALSE(strip->activeSelf());
}

TEST_F(PopupFramework, GoldLabelRefreshesOnActivationAndSpendingStopsAtZero) {
  game::GameModels::GetGameData().Gold = 300;
  GameObject* go = eng::ui::CreateRect(canvas, "PanelGold", {300, 100})->gameObject();
  // Deactivated before GoldUI is added, so that the activation below is the first one and finds
  // TxtGold already assigned.
  go->SetActive(false);
  auto* gold = go->AddComponent<game::GoldUI>();
  gold->TxtGold = eng::ui::CreateText(go, "TxtGold", "", {200, 80});
  eng::TraceCapture trace;
  go->SetActive(true);
  EXPECT_EQ(gold->TxtGold->text, "300");
  // The capture opens just before SetActive(true), so this one write belongs to the activation.
  EXPECT_EQ(trace.Count("kv_write"), 1);
  // 300 - 500 would be -200; the label and the stored game data must both stop at 0.
  gold->UpdateGold(-500);
  EXPECT_EQ(gold->TxtGold->text, "0");
  EXPECT_EQ(game::GameModels::GetGameData().Gold, 0);
}

TEST_F(PopupFramework, ButtonsShrinkWhilePressedAndClickUnlessSilent) {
  AllOn();
  sm->sounds.push_back(eng::AudioClip::Silent("sfx_ui_click", 0.2f));
  for (bool silent : {false, true}) {
    GameObject* go = eng::ui::CreateButton(canvas, "Button", {200, 100})->gameObject();
    auto* b = go->AddComponent<game::ButtonUI>();
    b->Scale = eng::Vector3(0.9f);
    b->NoSound = silent;
    // The count runs on across both passes, so each press is measured as a difference.
    const int before = SoundsOut();
    eng::ui::PointerEventData data;
    b->OnPointerDown(data);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 0.9f);
    // Checked before OnPointerUp: the click sounds on the press, not on the release.
    EXPECT_EQ(SoundsOut() - before, silent ? 0 : 1) << silent;
    b->OnPointerUp(data);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1);
    b->OnPointerDown(data);
    // Once the object is inactive the test sends no OnPointerUp, so disabling has to restore the
    // scale by itself.
    go->SetActive(false);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1) << "disabled while pressed";
  }
}

TEST_F(PopupFramework, RotateItemStepsAndResumesWhereItStopped) {
  GameObject* go = GameObject::Create("Shine");
  go->transform()->SetLocalEulerAngles({0, 0, 30});
  auto* spin = go->AddComponent<game::RotateItem>();
  spin->axis = game::RotateAxis::Z;
  spin->speed = 2;
  // Turned back by whole steps of `speed` from `from`.
  auto steps = [&](float from) {
    // remainder brings the difference into -180 to 180, so passing 0 does no harm: from 30 down to
    // 350 gives -320, which becomes 40, or 20 steps. Beyond 180 degrees of turn the count would be
    // wrong, so the runs stay short.
    float turned = std::remainder(from - go->transform()->localEulerAngles().z, 360.0f);
    // The 2 here and in the return is spin->speed; change them together.
    EXPECT_NEAR(turned / 2, std::round(turned / 2), 1e-3f) << turned;
    return static_cast<int>(std::round(turned / 2));
  };
  eng::Engine::RunSeconds(0.25f);
  // Play has not been called yet, so the item spins from the start. Only a lower bound is checked,
  // which leaves the exact number of frames open.
  EXPECT_GE(steps(30), 5);
  spin->Stop();
  const float z = go->transform()->localEulerAngles().z;
  eng::Engine::RunSeconds(0.25f);
  EXPECT_EQ(steps(z), 0) << "stopped where it was";
  spin->Play();
  eng::Engine::RunSeconds(0.1f);
  EXPECT_GE(steps(z), 2) << "and resumed from there";
  // Play with a rotation sets it at once, before a frame runs, and then spins on from there.
  spin->Play(eng::Euler(0, 0, 45));
  EXPECT_NEAR(go->transform()->localEulerAngles().z, 45, 1e-3f);
  eng::Engine::RunFrames(3);
  EXPECT_GE(steps(45), 1);
}

TEST_F(PopupFramework, ChangeButtonTextCyclesThroughItsNames) {
  GameObject* go = eng::ui::CreateButton(canvas, "ButtonAnim", {200, 100})->gameObject();
  eng::ui::Text* label = eng::ui::CreateText(go, "Label", "", {200, 80});
  auto* change = go->AddComponent<game::ChangeButtonText>();
  change->AnimationNames = {"Idle", "Walk", "Run"};
  // The first name is selected only after a frame has run. The label is never handed to the
  // component, which has to find it under the button.
  eng::Engine::RunFrames(1);
  EXPECT_EQ(change->AnimationSelected, "Idle");
  std::vector<std::string> shown;
  // The first call shows "Idle", the name already selected, instead of skipping to "Walk". Five
  // calls over three names pass the end of the list once.
  for (int i = 0; i < 5; ++i) {
    change->ChangeText();
    shown.push_back(label->text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"Idle", "Walk", "Run", "Idle", "Walk"}));
}

}  // namespace
}  // namespace test

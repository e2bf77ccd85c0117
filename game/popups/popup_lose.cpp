/*
 * Runs the lost-level screen: Show drops the title in, restarts the countdown and asks for an
 * interstitial. From there the player either reloads the scene with CurrentLevel unchanged, or
 * watches a rewarded ad whose callback raises CurrentLevel before the reload.
 */
#include "game/popups/popup_lose.h"

#include <algorithm>
#include <string>

#include "engine/core/scene_manager.h"
#include "engine/tween/tween.h"
#include "game/ads/ads_manager.h"
#include "game/ads/ads_reward_id.h"
#include "game/framework/constants.h"
#include "game/save/game_models.h"

namespace game {

namespace {
void Activate(const eng::Handle<eng::GameObject>& h, bool on) {
  if (eng::GameObject* go = h.Get()) go->SetActive(on);
}
}  // namespace

void PopupLose::Show() {
  if (game::PopupBase* base = PopupBase.Get()) base->Show();
  for (auto& h : HideList) Activate(h, false);
  if (eng::Transform* title = Title.Get()) {
    eng::Tweens::Kill(title);
    title->SetLocalPosition({0, TitleFromY, 0});
    eng::Tweens::LocalMoveY(title, TitleToY, TitleTime).SetSnapping(false);
  }
  _time = CountFrom;
  if (eng::ui::Text* t = TxtTime.Get()) {
    // A finished countdown leaves the label inactive, so a new opening has to switch it on again.
    t->gameObject()->SetActive(true);
    t->text = std::to_string(_time);
  }
  Activate(ButtonReplay, false);
  // Two countdowns running together would both decrement _time and count at double speed.
  StopAllRoutines();
  StartRoutine(CountdownRoutine());
  AdsManager::Instance()->ShowInter();
}

// Counts 5, 4, 3, 2, 1, 0 with one second between: the replay button shows after two seconds, at
// 3, and the label disappears after five.
eng::Routine PopupLose::CountdownRoutine() {
  for (;;) {
    co_await eng::Wait(1);
    --_time;
    eng::ui::Text* t = TxtTime.Get();
    if (t) t->text = std::to_string(_time);
    if (_time <= ReplayFrom) Activate(ButtonReplay, true);
    if (_time <= 0) {
      if (t) t->gameObject()->SetActive(false);
      co_return;
    }
  }
}

void PopupLose::OnClickReplay() { eng::SceneManager::LoadScene("MainScene"); }

void PopupLose::OnClickRevive() {
  eng::Handle<PopupLose> self(this);
  AdsManager::Instance()->ShowRewardVideo(AdsRewardID::Revive, [self](int id) {
    if (PopupLose* lose = self.Get()) lose->OnRewardRevive(id);
  });
}

void PopupLose::OnRewardRevive(int id) {
  if (id != AdsRewardID::Revive) return;
  // Runs while CurrentLevel still names the lost level; the next line moves it on.
  GameModels::SetMaxLevel();
  GameModels::CurrentLevel = std::min(GameModels::CurrentLevel + 1, Constants::MaxLevel);
  eng::SceneManager::LoadScene("MainScene");
}

}  // namespace game

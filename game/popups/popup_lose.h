// PopupLose: opens when the last life is lost. A five-second countdown runs, the replay
// button shows from 3, and a rewarded ad skips the lost level.
#pragma once

#include <vector>

#include "engine/core/routine.h"
#include "engine/ui/graphic.h"
#include "game/framework/singleton_game.h"
#include "game/popups/popup_base.h"

namespace game {

class PopupLose : public Tamsel::SingletonGame<PopupLose> {
  ENG_COMPONENT(PopupLose)
 public:
  static constexpr int CountFrom = 5;     // seconds on the countdown
  static constexpr int ReplayFrom = 3;    // the replay button shows from this count
  static constexpr float TitleFromY = 800, TitleToY = 177;  // the title's drop, local Y
  static constexpr float TitleTime = 0.5f;

  eng::Handle<game::PopupBase> PopupBase;
  eng::Handle<eng::Transform> Title;
  eng::Handle<eng::ui::Text> TxtTime;  // the countdown
  eng::Handle<eng::GameObject> ButtonReplay;
  std::vector<eng::Handle<eng::GameObject>> HideList;  // HUD hidden while open

  void Show();
  /// Plays the same level again.
  void OnClickReplay();
  /// Asks for a rewarded ad that skips the lost level.
  void OnClickRevive();
  /// The reward of the ad asked for by OnClickRevive; any other id is ignored.
  void OnRewardRevive(int id);

  int Time() const { return _time; }

 private:
  eng::Routine CountdownRoutine();
  int _time = CountFrom;
};

}  // namespace game

// PopupWin: opens when the car reaches the finish. It unlocks the next level, shows the
// level's gold plus the coins collected, offers to triple it for a rewarded ad, and leads on
// to the free-car popup. Gold is paid by a claim, never on opening.
#pragma once

#include <vector>

#include "engine/core/routine.h"
#include "engine/render/particle_system.h"
#include "engine/ui/graphic.h"
#include "game/framework/singleton_game.h"
#include "game/popups/popup_base.h"

namespace game {

class PopupWin : public Tamsel::SingletonGame<PopupWin> {
  ENG_COMPONENT(PopupWin)
 public:
  static constexpr float ClaimDelay = 2;  // seconds before the plain claim shows

  eng::Handle<game::PopupBase> PopupBase;
  eng::Handle<eng::ui::Text> TxtGold;    // "+" and the plain reward
  eng::Handle<eng::ui::Text> TxtGoldX3;  // "+" and three times the reward
  eng::Handle<eng::ParticleSystem> EffectGold;  // played when the tripled reward is granted
  eng::Handle<eng::GameObject> ButtonX3;    // asks for a rewarded ad
  eng::Handle<eng::GameObject> ButtonGold;  // takes the plain reward
  eng::Handle<eng::GameObject> TouchX3;     // continue after the tripled reward
  std::vector<eng::Handle<eng::GameObject>> HideList;     // HUD hidden while open
  std::vector<eng::Handle<eng::ParticleSystem>> EffectList;  // started on opening

  void Show();
  void Hide();
  /// Pays the plain reward and opens the free-car popup.
  void OnClickClaim();
  /// Asks for a rewarded ad that triples the reward.
  void OnClickX3();
  /// The reward of the ad asked for by OnClickX3; any other id is ignored.
  void OnRewardX3(int id);
  /// After the tripled reward: opens the free-car popup.
  void OnClickTouchX3();

  int TotalGold() const { return _totalGold; }

 private:
  eng::Routine ClaimRoutine();
  int _totalGold = 0;
  bool _isTripled = false;  // the tripled reward of this opening was paid
};

}  // namespace game

// MenuManager: the controller of the menu screen.
#pragma once

#include "game/framework/mono_base.h"

namespace game {

class MenuManager : public Tamsel::MonoBase {
  ENG_COMPONENT(MenuManager)
 public:
  void Awake() override;
  void OnClickCar();
  void OnClickDecor();
  void OnClickSetting();
  void OnClickExit() { AskExit(); }
  /// Asks "EXIT GAME" / "Are you sure exit this game?"; yes quits.
  static void AskExit();
  void OnClickRace() {}
  void OnClickTrack() {}
};

}  // namespace game

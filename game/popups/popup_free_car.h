// PopupFreeCar: follows every win. Its bar shows the levels won toward the next free car
// (a third per win) and its continue button starts the next level.
#pragma once

#include "engine/core/routine.h"
#include "engine/ui/graphic.h"
#include "game/framework/singleton_game.h"
#include "game/popups/popup_base.h"

namespace game {

class PopupFreeCar : public Tamsel::SingletonGame<PopupFreeCar> {
  ENG_COMPONENT(PopupFreeCar)
 public:
  static constexpr float FillDelay = 0.5f;  // seconds before the bar fills
  static constexpr float FillTime = 2;      // seconds the bar takes to fill

  eng::Handle<game::PopupBase> PopupBase;
  eng::Handle<eng::GameObject> ButtonTouch;  // continue; its label is TxtTouch
  eng::Handle<eng::Transform> Bar;           // the bar's fill; local X scale 0..1
  eng::Handle<eng::ui::Text> TxtLevel;       // the counter and "/3"
  eng::Handle<eng::ui::Text> TxtTouch;

  /// Counts this win and opens with the bar filling up to it.
  void Show();
  void Hide();
  /// Starts the next level (level 60 plays again).
  void OnClickTouch();
};

}  // namespace game

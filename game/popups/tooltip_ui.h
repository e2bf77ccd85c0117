// TooltipUI: a message strip that drops in from above the screen, stays a moment and rises
// away (the lives panel's "-1 Life").
#pragma once

#include <string>

#include "engine/core/routine.h"
#include "engine/ui/graphic.h"
#include "game/framework/singleton_game.h"
#include "game/framework/tooltip_flow.h"

namespace game {

class TooltipUI : public Tamsel::SingletonGame<TooltipUI>, public TooltipFlow {
  ENG_COMPONENT(TooltipUI)
 public:
  static constexpr float HiddenY = 1100;  // local Y above the screen
  static constexpr float ShownY = 220;    // local Y while readable
  static constexpr float MoveTime = 0.5f;  // seconds to drop in, and to rise away
  static constexpr float StayTime = 1.5f;  // seconds it stays

  eng::Handle<eng::Transform> Panel;  // the strip
  eng::Handle<eng::ui::Text> TxtMessage;

  /// Shows `message`; a strip still on screen starts over with the new text.
  void Show(const std::string& message) override;

 private:
  eng::Routine StayRoutine();
};

}  // namespace game

/*
 * Runs the message strip as a chain: Show starts the drop, its completion starts the stay routine,
 * and that routine starts the rise, whose completion deactivates the strip.
 */
#include "game/popups/tooltip_ui.h"

#include "engine/core/trace.h"
#include "engine/tween/tween.h"

namespace game {

void TooltipUI::Show(const std::string& message) {
  eng::Trace::Emit("tooltip", {{"text", message}});
  if (eng::ui::Text* t = TxtMessage.Get()) t->text = message;
  eng::Transform* panel = Panel.Get();
  if (!panel) return;
  // A rise or stay left from an earlier message would otherwise carry the new one away too soon.
  eng::Tweens::Kill(panel);
  StopAllRoutines();
  panel->gameObject()->SetActive(true);
  panel->SetLocalPosition({0, HiddenY, 0});
  // Captured as a handle and resolved again on completion, because the component may be gone by
  // then.
  eng::Handle<TooltipUI> self(this);
  eng::Tweens::LocalMoveY(panel, ShownY, MoveTime).SetSnapping(false).OnComplete([self] {
    if (TooltipUI* t = self.Get()) t->StartRoutine(t->StayRoutine());
  });
}

eng::Routine TooltipUI::StayRoutine() {
  co_await eng::Wait(StayTime);
  eng::Transform* panel = Panel.Get();
  if (!panel) co_return;
  eng::Handle<eng::Transform> strip(panel);
  eng::Tweens::LocalMoveY(panel, HiddenY, MoveTime).SetSnapping(false).OnComplete([strip] {
    if (eng::Transform* p = strip.Get()) p->gameObject()->SetActive(false);
  });
}

}  // namespace game

// ControllerSwipeUI: a swipe area that only logs how far a swipe went; it does not steer.
#pragma once

#include "engine/ui/pointer_events.h"
#include "game/framework/singleton_game.h"

namespace game {

class ControllerSwipeUI : public Tamsel::SingletonGame<ControllerSwipeUI>,
                          public eng::ui::IBeginDragHandler,
                          public eng::ui::IDragHandler,
                          public eng::ui::IEndDragHandler {
  ENG_COMPONENT(ControllerSwipeUI)
 public:
  float _beginPos = 0;  // pointer X when the drag began

  /// The smaller of the two X positions over the larger (1 when both are 0).
  static float SwipeRatio(float beginX, float x);

  void OnBeginDrag(eng::ui::PointerEventData& data) override { _beginPos = data.position.x; }
  void OnDrag(eng::ui::PointerEventData& data) override;
  void OnEndDrag(eng::ui::PointerEventData&) override {}
};

}  // namespace game

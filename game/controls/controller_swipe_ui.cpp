/*
 * Logs, at each drag step, how the pointer's X compares with where the drag began.
 */
#include "game/controls/controller_swipe_ui.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"

namespace game {

float ControllerSwipeUI::SwipeRatio(float beginX, float x) {
  // Ordering the two positions drops the direction: 200 to 100 and 100 to 200 both give 0.5.
  float hi = std::max(beginX, x), lo = std::min(beginX, x);
  return hi == 0 ? 1.0f : lo / hi;
}

void ControllerSwipeUI::OnDrag(eng::ui::PointerEventData& data) {
  eng::Log::Info("ControllerSwipeUI: " + std::to_string(SwipeRatio(_beginPos, data.position.x)));
}

}  // namespace game

// Pointer events of the interface and the handler interfaces behaviours implement.
//
// Routing: a pointer event goes to the topmost active raycast target under the pointer and
// bubbles up to the nearest ancestor (the target included) that has an active, enabled
// component implementing the event's interface; every such component of that object gets it.
// Enter/exit go to each object of the hovered chain that the pointer entered or left.
#pragma once

#include "engine/core/game_object.h"
#include "engine/math/math.h"

namespace eng::ui {

enum class PointerButton { Left, Right, Middle };

struct PointerEventData {
  int pointerId = -1;  // -1/-2/-3 mouse buttons, 0.. fingers
  PointerButton button = PointerButton::Left;
  Vector2 position{0, 0};                       // screen pixels, origin bottom-left, y up
  Vector2 delta{0, 0};                          // since the previous event of this pointer
  Vector2 pressPosition{0, 0};                  // where the pointer went down
  GameObject* pointerEnter = nullptr;           // topmost raycast target under the pointer
  GameObject* pointerPress = nullptr;           // object that received the down (or click handler)
  GameObject* pointerCurrentRaycast = nullptr;  // same as pointerEnter, for readability
  GameObject* pointerDrag = nullptr;            // object that receives drag events
  bool dragging = false;
  bool eligibleForClick = false;
  bool useDragThreshold = true;  // a potential-drag handler may switch it off
  int clickCount = 0;            // 2 for a double click within 0.3 s
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  /// Sent to the object that received the down, wherever the pointer is released.
  virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  /// Down and up on the same click handler, without a drag taking the press away.
  virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& data) = 0;
};
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  /// At pointer down on a drag handler; may clear data.useDragThreshold.
  virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  /// Once the pointer moved past the drag threshold (10 px) while pressed.
  virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& data) = 0;
};

}  // namespace eng::ui

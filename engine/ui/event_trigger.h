// EventTrigger: pointer events to callbacks, for scene code that binds a widget's events to
// another component's methods. Like any handler it takes every pointer event that bubbles to
// its object, set callback or not. Callbacks are runtime bindings: a clone starts with none.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/ui/pointer_events.h"

namespace eng::ui {

class EventTrigger : public Behaviour,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
  ENG_COMPONENT(EventTrigger)
 public:
  using Callback = std::function<void(PointerEventData&)>;
  EventTrigger() = default;
  EventTrigger(const EventTrigger&) : Behaviour() {}

  Callback onPointerDown, onPointerUp, onPointerClick, onPointerEnter, onPointerExit;
  Callback onBeginDrag, onDrag, onEndDrag;

  void OnPointerDown(PointerEventData& d) override { Call(onPointerDown, d); }
  void OnPointerUp(PointerEventData& d) override { Call(onPointerUp, d); }
  void OnPointerClick(PointerEventData& d) override { Call(onPointerClick, d); }
  void OnPointerEnter(PointerEventData& d) override { Call(onPointerEnter, d); }
  void OnPointerExit(PointerEventData& d) override { Call(onPointerExit, d); }
  void OnBeginDrag(PointerEventData& d) override { Call(onBeginDrag, d); }
  void OnDrag(PointerEventData& d) override { Call(onDrag, d); }
  void OnEndDrag(PointerEventData& d) override { Call(onEndDrag, d); }

 private:
  static void Call(const Callback& cb, PointerEventData& d) {
    if (cb) cb(d);
  }
};

}  // namespace eng::ui

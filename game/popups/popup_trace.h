// Every popup reports its opening and closing in the event trace.
#pragma once

#include "engine/core/trace.h"
#include "game/framework/singleton_game.h"

namespace game {

inline void TracePopup(const std::string& name, bool open) {
  eng::Trace::Emit("popup", {{"name", name}, {"open", open}});
}

/// A scene-singleton popup without a panel of its own: opening it only records it in the trace.
template <class T>
class TracedPopup : public Tamsel::SingletonGame<T> {
 public:
  void Show() {
    IsShow = true;
    TracePopup(this->TypeName(), true);
  }
  bool IsShow = false;
};

}  // namespace game

// Every popup reports its opening and closing in the event trace.
#pragma once

#include "engine/core/trace.h"
#include "game/framework/singleton_game.h"

namespace game {

inline void TracePopup(const std::string& name, bool open) {
  eng::Trace::Emit("popup", {{"name", name}, {"open", open}});
}

/// A scene-singleton popup whose panel is not built yet: opening it is recorded.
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

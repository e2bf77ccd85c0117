// LoadController: loads an auxiliary scene in the background after 3 s.
#pragma once

#include "engine/core/game_object.h"

namespace game {

class LoadController : public eng::Behaviour {
  ENG_COMPONENT(LoadController)
 public:
  static constexpr const char* SceneName = "DemoGlobalMap";
  void Start() override { StartRoutine(LoadRoutine()); }

 private:
  eng::Routine LoadRoutine();
};

}  // namespace game

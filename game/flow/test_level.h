// TestLevel: a developer's button that unlocks the next level and reloads.
#pragma once

#include "engine/core/game_object.h"

namespace game {

class TestLevel : public eng::Behaviour {
  ENG_COMPONENT(TestLevel)
 public:
  /// MaxLevel + 1, wrapping from 60 to 1; saves; loads build index 1.
  void OnClickNext();
};

}  // namespace game

// DecorFlow: the decoration templates of the scene, as the car sees them. The scene's
// DecorUIManager implements it and is found by type.
#pragma once

#include "engine/core/game_object.h"
#include "game/framework/game_flow.h"

namespace game {

class DecorFlow {
 public:
  /// The scene's decoration templates; null when the scene has none.
  static DecorFlow* Find() { return detail::FoundByType<DecorFlow>::Find(); }

  /// The template of decoration `id`; null when there is none.
  virtual const eng::GameObject* GetDecor(int id) const = 0;

 protected:
  virtual ~DecorFlow() = default;
};

}  // namespace game

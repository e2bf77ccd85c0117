// DecorUIManager: the decoration templates of the scene by id, for the car's decoration point.
#pragma once

#include <vector>

#include "game/framework/decor_flow.h"
#include "game/framework/singleton_game.h"

namespace game {

class DecorUIManager : public Tamsel::SingletonGame<DecorUIManager>, public DecorFlow {
  ENG_COMPONENT(DecorUIManager)
 public:
  std::vector<eng::Handle<eng::GameObject>> DecorList;  // templates, indexed by decoration id

  /// DecorList[id]; null for an id outside the list.
  const eng::GameObject* GetDecor(int id) const override {
    if (id < 0 || id >= static_cast<int>(DecorList.size())) return nullptr;
    return DecorList[id].Get();
  }
};

}  // namespace game

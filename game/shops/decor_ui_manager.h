// DecorUIManager: the decoration templates of the scene by id, for the car's decoration point.
#pragma once

#include <functional>
#include <vector>

#include "game/framework/decor_flow.h"
#include "game/framework/singleton_game.h"

namespace game {

class DecorUIManager : public Tamsel::SingletonGame<DecorUIManager>, public DecorFlow {
  ENG_COMPONENT(DecorUIManager)
 public:
  int Count = 0;  // decoration ids are 0..Count-1
  /// Builds the template of a decoration id. Templates are built when first worn, so a run
  /// reads only the models of the decorations it shows.
  std::function<eng::GameObject*(int id)> LoadDecor;

  /// The template of decoration `id`, built on first use; null for an id outside the list.
  const eng::GameObject* GetDecor(int id) const override {
    if (id < 0 || id >= Count) return nullptr;
    if (static_cast<int>(_decors.size()) < Count) _decors.resize(Count);
    if (!_decors[id].Get() && LoadDecor) _decors[id] = LoadDecor(id);
    return _decors[id].Get();
  }

 private:
  mutable std::vector<eng::Handle<eng::GameObject>> _decors;  // built templates by id
};

}  // namespace game

// CarRimManager: the car's rim objects, shown or hidden together.
#pragma once

#include <vector>

#include "game/framework/singleton_game.h"

namespace game {

class CarRimManager : public Tamsel::SingletonGame<CarRimManager> {
  ENG_COMPONENT(CarRimManager)
 public:
  CarRimManager() = default;
  CarRimManager(const CarRimManager& o) : SingletonGame(o), RimList(o.RimList) {}

  std::vector<eng::Handle<eng::GameObject>> RimList;

  void RimVisible(bool status) {
    for (const auto& h : RimList)
      if (eng::GameObject* rim = h.Get()) rim->SetActive(status);
  }
};

}  // namespace game

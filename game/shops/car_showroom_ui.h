// CarShowroomUI: the menu screen's simpler car list. Its slots are car slots and select
// through the car shop.
#pragma once

#include <vector>

#include "game/framework/singleton_game.h"
#include "game/shops/car_slot.h"

namespace game {

class CarShowroomUI : public Tamsel::SingletonGame<CarShowroomUI> {
  ENG_COMPONENT(CarShowroomUI)
 public:
  eng::Handle<eng::GameObject> Panel;
  std::vector<eng::Handle<CarSlot>> Slots;           // slot i shows car i
  std::vector<eng::Handle<eng::GameObject>> UiList;  // menu objects hidden while open

  void Show();
  void Hide();
  void VisibleUiList(bool visible);
};

}  // namespace game

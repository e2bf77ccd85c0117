/*
 * Opens and closes the panel of car slots, switching the UiList objects the opposite way.
 */
#include "game/shops/car_showroom_ui.h"

#include "game/save/car_models.h"

namespace game {

void CarShowroomUI::Show() {
  if (eng::GameObject* panel = Panel.Get()) panel->SetActive(true);
  VisibleUiList(false);
  const auto& cars = CarModels::CarList();
  // Stops at the shorter list: with 10 cars and 8 slots, the last 2 cars are not shown.
  for (size_t i = 0; i < cars.size() && i < Slots.size(); ++i)
    if (CarSlot* slot = Slots[i].Get()) slot->Config(cars[i]);
}

void CarShowroomUI::Hide() {
  if (eng::GameObject* panel = Panel.Get()) panel->SetActive(false);
  VisibleUiList(true);
}

void CarShowroomUI::VisibleUiList(bool visible) {
  for (const auto& h : UiList)
    if (eng::GameObject* go = h.Get()) go->SetActive(visible);
}

}  // namespace game

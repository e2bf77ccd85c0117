// DecorShowroomUI: the decorations of the catalogue, bought with gold or unlocked by rewarded
// ads (1 to 7 each). The driven car wears the equipped decoration: buying one puts it on, and
// tapping an owned one chooses it; the record remembers the choice.
#pragma once

#include <vector>

#include "engine/ui/graphic.h"
#include "game/framework/singleton_game.h"
#include "game/popups/reward_request.h"
#include "game/shops/decor_slot.h"

namespace game {

class DecorShowroomUI : public Tamsel::SingletonGame<DecorShowroomUI> {
  ENG_COMPONENT(DecorShowroomUI)
 public:
  eng::Handle<eng::GameObject> Panel;
  eng::Handle<eng::GameObject> DecorBuyPanel;  // price button and ad button
  eng::Handle<eng::ui::Text> TxtGold;          // the selected decoration's price
  eng::Handle<eng::ui::Text> TxtNumberAds;     // the ad progress, "k/N"
  std::vector<eng::Handle<DecorSlot>> Slots;   // slot i shows decoration i
  std::vector<eng::Handle<eng::GameObject>> UiList;  // menu objects hidden while open
  eng::Handle<DecorSlot> CurrentDecorSlot;     // the selected slot

  void Show();
  void Hide();
  void VisibleUiList(bool visible);
  /// A tapped slot: selected, and worn on the car when owned.
  void Select(DecorSlot* slot);
  /// The highlight and the buy controls of the selected decoration.
  void CheckDecorBuy();

  void OnClickBuyGold();
  void OnClickWatchAds();
  void OnClickRemove() {}

 private:
  /// Decoration `id` is worn: marks and the driven car.
  void Wear(int id);
  RewardRequest _reward;
};

}  // namespace game

/*
 * Checks for car offers on each update and matches the gift button's visibility to them; a click
 * opens one offer, trying PopupClaimCar before PopupCarClaim.
 */
#include "game/shops/button_gift_ui.h"

#include "game/shops/popup_car_claim.h"
#include "game/shops/popup_claim_car.h"

namespace game {

bool ButtonGiftUI::HasOffer() { return PopupClaimCar::Offer() || PopupCarClaim::HasOffer(); }

void ButtonGiftUI::OnClickGift() {
  if (PopupClaimCar::Offer()) PopupClaimCar::Instance()->Show();
  else if (PopupCarClaim::HasOffer()) PopupCarClaim::Instance()->Show();
}

void ButtonGiftUI::Update() {
  eng::GameObject* button = Button.Get();
  const bool offer = HasOffer();
  // SetActive is called only when the state differs.
  if (button && button->activeSelf() != offer) button->SetActive(offer);
}

}  // namespace game

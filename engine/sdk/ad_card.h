// The full-screen card of a shown interstitial, rewarded or app-open ad, over everything else.
//
// Objects (named so scripted input can click them):
//   "AdCard"          the canvas, kept through scene loads
//     "TxtAdTitle"    "Ad"
//     "TxtAdFormat"   what kind of ad it is
//     "TxtCountdown"  whole seconds left until the ad has been watched
//     "ButtonSkipAd"  closes the ad early, while the countdown runs
//     "ButtonCloseAd" closes the ad once the countdown has ended
// With `closeAfterCountdown` the card closes itself when the countdown ends (headless runs).
// Only one of the two buttons is shown at a time; keys and the gamepad reach the card through
// its buttons as a finger does, so closing early by either means earns nothing.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"

namespace eng::ui {
class Text;
}

namespace eng::sdk {

class AdCard final : public Behaviour {
  ENG_COMPONENT(AdCard)
 public:
  AdCard() = default;
  AdCard(const AdCard&) = default;

  static constexpr int SortingOrder = 1000;  // above the game's canvases and the banner

  /// Called once when the card goes: true when the countdown had ended (watched to the end).
  using ClosedFn = std::function<void(bool watched)>;

  /// Shows a card (replacing none: at most one full-screen ad is on screen at a time).
  /// `countdown` in unscaled seconds.
  static AdCard* Show(const std::string& formatLabel, float countdown, bool closeAfterCountdown,
                      ClosedFn closed);
  /// The card on screen, or null.
  static AdCard* Current();

  bool Watched() const { return _left <= 0; }
  /// Closes the card now (the skip and close buttons call it).
  void Close();
  /// The button that closes the card now: skip during the countdown, close after it.
  GameObject* CloseButton() const { return Watched() ? _close : _skip; }

  void Update() override;

 private:
  void Refresh();
  float _left = 0;
  bool _autoClose = false;
  bool _closed = false;
  ClosedFn _onClosed;
  ui::Text* _countdown = nullptr;
  GameObject* _skip = nullptr;
  GameObject* _close = nullptr;
};

}  // namespace eng::sdk

// One operation per named sound, so callers never spell a clip name. Each plays through the
// scene's SoundManager at its volumes; without a SoundManager nothing happens.
#pragma once

#include <array>

namespace game {

class SoundUtils {
 public:
  static constexpr const char* MusicMenuName = "mfx_menu";
  /// Every effect clip name, in table order.
  static const std::array<const char*, 9>& EffectNames();

  static void MusicMenu();
  static void Click();
  static void Audience();
  static void Buy();
  static void Equip();
  static void PopupShow();
  static void Gear();
  static void CarExplosion();
  static void CoinPick();
  static void Firework();
};

}  // namespace game

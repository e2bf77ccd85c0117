/*
 * Maps each named sound to its clip name and passes it to the current SoundManager, which decides
 * whether the setting lets it play. The manager is looked up at each call, so none is held across
 * scenes.
 */
#include "game/framework/sound_utils.h"

#include "game/framework/sound_manager.h"

namespace game {

namespace {
void Effect(const char* name) {
  if (Tamsel::SoundManager* s = Tamsel::SoundManager::Instance()) s->PlaySound(name, s->volume);
}
}  // namespace

// SoundManager loads its effects from this table, so a name passed to Effect must also be listed
// here or it stays silent.
const std::array<const char*, 9>& SoundUtils::EffectNames() {
  static const std::array<const char*, 9> names = {
      "sfx_ui_click", "sfx_audience_win",  "sfx_buy",       "sfx_equip",   "sfx_popup",
      "sfx_gear",     "sfx_car_explosion", "sfx_coin_pick", "sfx_firework"};
  return names;
}

void SoundUtils::MusicMenu() {
  if (Tamsel::SoundManager* s = Tamsel::SoundManager::Instance())
    s->PlayMusic(MusicMenuName, s->volumeMusic, false);
}
void SoundUtils::Click() {
  Effect("sfx_ui_click");
}
void SoundUtils::Audience() {
  Effect("sfx_audience_win");
}
void SoundUtils::Buy() {
  Effect("sfx_buy");
}
void SoundUtils::Equip() {
  Effect("sfx_equip");
}
void SoundUtils::PopupShow() {
  Effect("sfx_popup");
}
void SoundUtils::Gear() {
  Effect("sfx_gear");
}
void SoundUtils::CarExplosion() {
  Effect("sfx_car_explosion");
}
void SoundUtils::CoinPick() {
  Effect("sfx_coin_pick");
}
void SoundUtils::Firework() {
  Effect("sfx_firework");
}

}  // namespace game

// PopupSettings: switches for music, sound effects and vibration, the chooser of the
// driving-control layout and a row naming the keys and gamepad controls. Every opening shows
// the stored settings.
#pragma once

#include "engine/ui/graphic.h"
#include "game/framework/singleton_game.h"
#include "game/popups/popup_base.h"
#include "game/popups/setting_controller_slot.h"
#include "game/popups/setting_music_slot.h"
#include "game/popups/setting_sound_slot.h"
#include "game/popups/setting_vibration_slot.h"

namespace game {

class PopupSettings : public Tamsel::SingletonGame<PopupSettings> {
  ENG_COMPONENT(PopupSettings)
 public:
  eng::Handle<game::PopupBase> PopupBase;
  eng::Handle<SettingMusicSlot> Music;
  eng::Handle<SettingSoundSlot> Sound;
  eng::Handle<SettingVibrationSlot> Vibration;
  eng::Handle<SettingControllerSlot> Control;
  eng::Handle<eng::ui::Text> TxtKeys;  // the keys row

  /// The keyboard and gamepad controls, two short lines.
  static const char* KeysHelp();

  void Show();
  void Hide();
};

}  // namespace game

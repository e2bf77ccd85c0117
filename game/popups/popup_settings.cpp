/*
 * Opens the settings panel and has its slots refresh themselves; a slot or label whose handle is
 * empty is skipped.
 */
#include "game/popups/popup_settings.h"

#include "game/framework/sound_utils.h"

namespace game {

const char* PopupSettings::KeysHelp() {
  return "KEYS  W/S drive, reverse   A/D steer   Enter press   Esc back   Tab move\n"
         "PAD  stick steer   RT drive   LT brake   A press   B back   D-pad move";
}

void PopupSettings::Show() {
  if (game::PopupBase* base = PopupBase.Get()) base->Show();
  SoundUtils::PopupShow();
  // The slots are shown again on every opening, so a setting changed elsewhere since the last one
  // does not leave a stale switch here.
  if (SettingMusicSlot* s = Music.Get()) s->Show();
  if (SettingSoundSlot* s = Sound.Get()) s->Show();
  if (SettingVibrationSlot* s = Vibration.Get()) s->Show();
  if (SettingControllerSlot* s = Control.Get()) s->Show();
  if (eng::ui::Text* keys = TxtKeys.Get()) keys->text = KeysHelp();
}

void PopupSettings::Hide() {
  if (game::PopupBase* base = PopupBase.Get()) base->Hide();
}

}  // namespace game

#include "game/popups/popup_settings.h"

#include "game/framework/sound_utils.h"

namespace game {

void PopupSettings::Show() {
  if (game::PopupBase* base = PopupBase.Get()) base->Show();
  SoundUtils::PopupShow();
  if (SettingMusicSlot* s = Music.Get()) s->Show();
  if (SettingSoundSlot* s = Sound.Get()) s->Show();
  if (SettingVibrationSlot* s = Vibration.Get()) s->Show();
  if (SettingControllerSlot* s = Control.Get()) s->Show();
}

void PopupSettings::Hide() {
  if (game::PopupBase* base = PopupBase.Get()) base->Hide();
}

}  // namespace game

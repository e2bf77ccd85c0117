/*
 * Puts a one-time rating question in front of the win popup. IsDue only reads state; Show marks
 * the question as asked, and both rating buttons leave through Hide, which opens PopupWin.
 */
#include "game/popups/popup_rate.h"

#include "engine/core/url_opener.h"
#include "engine/store/key_value_store.h"
#include "game/framework/constants.h"
#include "game/framework/sound_utils.h"
#include "game/popups/popup_parts.h"
#include "game/popups/popup_win.h"
#include "game/save/game_models.h"

namespace game {

bool PopupRate::IsDue() {
  // A level passed before was won before: only the win that unlocks the next one is the first.
  return GameModels::CurrentLevel == Constants::RateLevel &&
         GameModels::GetGameData().MaxLevel == Constants::RateLevel &&
         eng::KeyValueStore::Main().GetInt(AskedKey, 0) == 0;
}

void PopupRate::Show() {
  // Stored on opening rather than on an answer, so quitting with the popup open still counts as
  // asked.
  eng::KeyValueStore::Main().SetInt(AskedKey, 1);
  if (game::PopupBase* base = PopupBase.Get()) base->Show();
  SoundUtils::PopupShow();
  popup_parts::SetActive(HideList, false);
}

void PopupRate::Hide() {
  if (game::PopupBase* base = PopupBase.Get()) base->Exit();
  PopupWin::Instance()->Show();
}

void PopupRate::OnClickRate14() { Hide(); }

void PopupRate::OnClickRate5() {
  Hide();
  std::string url = Constants::StoreUrl();
  // With an empty store address nothing is opened, and the player is already on the win popup.
  if (!url.empty()) eng::UrlOpener::Open(url);
}

}  // namespace game

/*
 * Prepares the save record and the menu music, then serves the menu's buttons by opening the
 * matching shop or popup. Awake has to load the record before it reads IsFirst, which guards the
 * first-run seeding. AskExit is static, so KeyboardMenu can call it without a MenuManager object.
 */
#include "game/flow/menu_manager.h"

#include "engine/core/engine.h"
#include "game/framework/sound_manager.h"
#include "game/framework/sound_utils.h"
#include "game/popups/popup_confirm.h"
#include "game/popups/popup_settings.h"
#include "game/save/car_models.h"
#include "game/save/vell_save.h"
#include "game/shops/car_showroom_ui.h"
#include "game/shops/decor_showroom_ui.h"

namespace game {

void MenuManager::Awake() {
  MonoBase::Awake();
  VellSave::LoadVellConfig();
  // Read the flag by its use, not its name: the seeding runs while IsFirst is false.
  if (!VellSave::VellConfig.IsFirst) {
    // A shorter seeding than the splash: no gold, steering wheel or level.
    if (Tamsel::SoundManager* sound = Tamsel::SoundManager::Instance()) {
      sound->SoundOn();
      sound->MusicOn();
      sound->VibrationOn();
    }
    CarModels::Buy(0);
    VellSave::SetFirst();
  }
  SoundUtils::MusicMenu();
}

void MenuManager::OnClickCar() { CarShowroomUI::Instance()->Show(); }
void MenuManager::OnClickDecor() { DecorShowroomUI::Instance()->Show(); }
void MenuManager::OnClickSetting() { PopupSettings::Instance()->Show(); }
void MenuManager::AskExit() {
  PopupConfirm::Instance()->Show("EXIT GAME", "Are you sure exit this game?", [] { eng::Engine::Quit(); }, nullptr);
}

}  // namespace game

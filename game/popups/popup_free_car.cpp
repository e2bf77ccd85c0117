#include "game/popups/popup_free_car.h"

#include <algorithm>
#include <string>

#include "engine/core/scene_manager.h"
#include "engine/tween/tween.h"
#include "game/ads/ads_manager.h"
#include "game/framework/constants.h"
#include "game/save/car_models.h"
#include "game/save/game_models.h"

namespace game {

namespace {
constexpr int kLevelsPerCar = 3;
}

void PopupFreeCar::Show() {
  CarModels::AddNumberLevel();
  if (game::PopupBase* base = PopupBase.Get()) base->Show();
  if (eng::GameObject* touch = ButtonTouch.Get()) touch->SetActive(false);
  const int count = CarModels::GetCarData().NumberLevel;
  const float ratio = std::min(1.0f, static_cast<float>(count) / kLevelsPerCar);
  if (eng::ui::Text* t = TxtLevel.Get()) t->text = std::to_string(count) + "/3";
  eng::Handle<PopupFreeCar> self(this);
  auto done = [self] {
    PopupFreeCar* p = self.Get();
    if (!p) return;
    if (eng::ui::Text* t = p->TxtTouch.Get()) t->text = "TOUCH TO CONTINUE";
    if (eng::GameObject* touch = p->ButtonTouch.Get()) touch->SetActive(true);
  };
  eng::Transform* bar = Bar.Get();
  if (!bar) {
    done();
    return;
  }
  eng::Tweens::Kill(bar);
  bar->SetLocalScale({0, 1, 1});
  eng::Tweens::ScaleX(bar, ratio, FillTime).SetDelay(FillDelay).OnComplete(done);
}

void PopupFreeCar::Hide() {
  if (game::PopupBase* base = PopupBase.Get()) base->Hide();
}

void PopupFreeCar::OnClickTouch() {
  AdsManager::Instance()->ShowInter();
  GameModels::CurrentLevel = std::min(GameModels::CurrentLevel + 1, Constants::MaxLevel);
  eng::SceneManager::LoadScene("MainScene");
}

}  // namespace game

/*
 * Stops and resumes the game as one switch: clock, audio and overlay change together on the
 * engine's pause callback. Create builds the canvas, marks it to survive scene loads and leaves
 * the overlay inactive. OnApplicationPause stores the time scale on the way in and puts it back on
 * the way out.
 */
#include "game/flow/game_pause.h"

#include "engine/audio/audio.h"
#include "engine/core/time.h"
#include "engine/ui/ui_factory.h"

namespace game {

GamePause* GamePause::Create() {
  eng::GameObject* root = eng::ui::CreateCanvas("GamePause", OverlaySortingOrder)->gameObject();
  eng::DontDestroyOnLoad(root);
  auto* pause = root->AddComponent<GamePause>();
  eng::GameObject* overlay = eng::ui::CreateRect(root, "Overlay", {0, 0})->gameObject();
  auto* rt = overlay->GetComponent<eng::ui::RectTransform>();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  eng::ui::Image* dim = eng::ui::CreateImage(overlay, "Dim", {4000, 4000});
  dim->color = {0, 0, 0, 0.6f};
  eng::ui::CreateText(overlay, "TxtPaused", "PAUSED", {800, 200}, 120);
  overlay->SetActive(false);
  pause->Overlay = overlay;
  return pause;
}

void GamePause::OnApplicationPause(bool paused) {
  // A repeated pause would store the already zeroed time scale, and the return would then restore
  // 0.
  if (paused == _paused) return;
  _paused = paused;
  if (paused) {
    _timeScale = eng::Time::timeScale();
    eng::Time::SetTimeScale(0);
  } else {
    eng::Time::SetTimeScale(_timeScale);
  }
  eng::Audio::SetPaused(paused);
  if (eng::GameObject* overlay = Overlay.Get()) overlay->SetActive(paused);
}

}  // namespace game

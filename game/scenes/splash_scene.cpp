// The splash scene: the game's name over a sky, a car, and the loading bar whose fill
// ("Bar") the splash manager scales from 0 to 1.
#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/ads/vell_execute.h"
#include "game/analytics/cloud_execute.h"
#include "game/flow/splash_manager.h"
#include "game/framework/sound_manager.h"
#include "game/hud/save_notice_ui.h"
#include "game/scenes/scenes.h"
#include "game/scenes/ui_builder.h"

namespace game {

using namespace ui_builder;

void BuildSplashScene() {
  eng::GameObject::Create("SoundManager")->AddComponent<Tamsel::SoundManager>();
  eng::GameObject* canvas = eng::ui::CreateCanvas("Canvas")->gameObject();

  eng::ui::Image* sky = eng::ui::CreateImage(canvas, "Background", {0, 0}, "");
  Rect(sky->gameObject())->Stretch();
  sky->color = {0.36f, 0.62f, 0.92f, 1};
  eng::ui::Image* ground = eng::ui::CreateImage(canvas, "Ground", {0, 0}, "");
  eng::GameObject* groundObject = ground->gameObject();
  Rect(groundObject)->SetAnchors({0, 0}, {1, 0.32f});
  Rect(groundObject)->sizeDelta = {0, 0};
  ground->color = {0.33f, 0.62f, 0.25f, 1};

  eng::ui::Text* title = Label(canvas, "Title", "STUNTWAY", {1400, 220}, 190);
  Anchor(Rect(title->gameObject()), {0.5f, 1}, {0.5f, 1}, {0, -150});
  eng::ui::Text* tagline = Label(canvas, "Tagline", "60 STUNT TRACKS. FIVE LIVES.", {1400, 80}, 56);
  Anchor(Rect(tagline->gameObject()), {0.5f, 1}, {0.5f, 1}, {0, -370});
  eng::ui::Image* car = eng::ui::CreateImage(canvas, "Car", {420, 420}, "car_0");
  Anchor(Rect(car->gameObject()), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -40});

  // The bar: a frame, and inside it the fill that grows from the left.
  eng::ui::Image* frame = Sliced(canvas, "LoadingBar", {1100, 64}, "bar_bg", 24);
  Anchor(Rect(frame->gameObject()), {0.5f, 0}, {0.5f, 0}, {0, 150});
  eng::ui::Image* fill = Sliced(frame->gameObject(), "Bar", {1080, 44}, "bar_fill", 18);
  Anchor(Rect(fill->gameObject()), {0, 0.5f}, {0, 0.5f}, {10, 0});
  fill->transform()->SetLocalScale({0, 1, 1});
  eng::ui::Text* loading = Label(frame->gameObject(), "TxtLoading", "LOADING...", {600, 60}, 40);
  Anchor(Rect(loading->gameObject()), {0.5f, 1}, {0.5f, 0}, {0, 12});

  // The services start with the game: analytics and remote configuration, the ad-focus flag.
  eng::GameObject::Create("CloudExecute")->AddComponent<CloudExecute>();
  eng::GameObject::Create("VellExecute")->AddComponent<VellGame::VellExecute>();

  // Last, so it is drawn over the rest.
  SaveNoticeUI::Build(canvas);

  auto* splash = eng::GameObject::Create("SplashManager")->AddComponent<SplashManager>();
  splash->Bar = fill->transform();
}

}  // namespace game

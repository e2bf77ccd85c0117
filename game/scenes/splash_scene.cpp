#include "engine/core/game_object.h"
#include "game/core/sound_manager.h"
#include "game/core/splash_manager.h"
#include "game/scenes/scenes.h"

namespace game {

void BuildSplashScene() {
  eng::GameObject::Create("SoundManager")->AddComponent<Tamsel::SoundManager>();
  eng::GameObject* canvas = eng::GameObject::Create("Canvas");
  eng::GameObject* bar = canvas->CreateChild("LoadingBar")->CreateChild("Bar");
  bar->transform()->SetLocalScale({0, 1, 1});
  auto* splash = eng::GameObject::Create("SplashManager")->AddComponent<SplashManager>();
  splash->Bar = bar->transform();
}

}  // namespace game

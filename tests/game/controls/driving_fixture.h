// The main scene at a chosen level, with the interface and input installed, so touches go
// through the real pointer routing; helpers for the car, the wheel and the clock.
#pragma once

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/event_system.h"
#include "engine/vehicle/car_controller.h"
#include "game/controls/car_steering_wheel.h"
#include "game/framework/constants.h"
#include "game/flow/game_manager.h"
#include "game/scenes/level_template.h"
#include "tests/game/game_fixture.h"

namespace test {

class DrivingTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // Every level is the test road, whose distances the tests drive to.
    for (int level = 1; level <= game::Constants::MaxLevel; ++level)
      eng::Resources::Register("Level_" + std::to_string(level),
                               [level](eng::GameObject& root) { game::BuildTestLevel(root, level); });
    eng::ui::Install(true);
    eng::Physics::Install();
  }

  /// Loads MainScene at `level` with `maxLevel` unlocked (3 and up: no tutorial), runs a frame.
  static void LoadLevel(int level = 3, int maxLevel = 5, int layout = -1) {
    eng::KeyValueStore::Main().SetString(
        "vellConfig",
        R"({"GameData":{"Gold":0,"MaxLevel":)" + std::to_string(maxLevel) + R"(},"IsFirst":true})");
    if (layout >= 0) eng::KeyValueStore::Main().SetInt("controller", layout);
    game::VellSave::LoadVellConfig();
    game::GameModels::CurrentLevel = level;
    eng::SceneManager::LoadScene(game::MainSceneName);
    Frames(1);
  }

  static void Frames(int n) { eng::Engine::RunFrames(n); }
  static void Seconds(float s) { eng::Engine::RunSeconds(s); }

  static game::GameManager* Manager() { return game::GameManager::Instance(); }
  static game::Cars* Car() { return Manager()->Car.Get(); }
  static eng::CarController* Physics() { return Manager()->CarPhysics.Get(); }
  static eng::Rigidbody* Body() { return Car()->GetRigid(); }

  /// Screen point (origin bottom-left) of an interface object's centre.
  static eng::Vector2 Centre(const std::string& name) {
    eng::Vector2 p{-1, -1};
    std::string why;
    eng::GameObject* go = eng::GameObject::Find(name);
    EXPECT_TRUE(go) << name;
    EXPECT_TRUE(eng::ui::ScreenPointOf(go, p, &why)) << name << ": " << why;
    return p;
  }

  // One pointer event, delivered in the next frame.
  static void Down(eng::Vector2 p, int finger = 0) {
    eng::Input::QueuePointerDown(finger, p);
    Frames(1);
  }
  static void MoveTo(eng::Vector2 p, int finger = 0) {
    eng::Input::QueuePointerMove(finger, p);
    Frames(1);
  }
  static void Up(eng::Vector2 p, int finger = 0) {
    eng::Input::QueuePointerUp(finger, p);
    Frames(1);
  }

  /// A finger `radius` pixels from `centre` at the wheel's finger angle `degrees` (0 below the
  /// centre, growing clockwise).
  static eng::Vector2 OnCircle(eng::Vector2 centre, float degrees, float radius = 150) {
    float a = degrees * eng::kDeg2Rad;
    return centre - radius * eng::Vector2(std::sin(a), std::cos(a));
  }

  /// Puts the car (at rest) at the test road's pose `s` metres along, `lateral` to the right.
  static void Teleport(float s, float lateral = 0, float up = 0.05f) {
    eng::Vector3 p;
    eng::Quaternion q;
    game::TestTrack::PoseAt(s, lateral, p, q);
    Car()->transform()->SetPositionAndRotation(p + eng::Vector3(0, up, 0), q);
    Body()->SetVelocity(eng::vec3::zero);
    Body()->SetAngularVelocity(eng::vec3::zero);
  }
};

}  // namespace test

/*
 * Tests the camera controller and the rig it drives: the cycle of views, the on-screen button, the
 * finish view and the start of a level. ChangeCamera and FinishCamera are called on the
 * controller, and the results are read from the rig's mode and numbers and from the main camera's
 * field of view.
 */
#include "engine/vehicle/vehicle_camera.h"
#include "game/controls/controller_camera.h"
#include "game/flow/hud_manager.h"
#include "game/level/level_manager.h"
#include "tests/game/controls/driving_fixture.h"

namespace test {
namespace {

using game::ControllerCamera;
using Mode = eng::VehicleCameraMode;

class CameraTest : public DrivingTest {};

TEST_F(CameraTest, ViewsCycleFarAttachedNear) {
  LoadLevel();
  ControllerCamera* cam = ControllerCamera::Instance();
  eng::VehicleCamera* rig = cam->cameraController.Get();
  // Three views and four presses, so the last row proves that the cycle wraps. The index ends at
  // 1, 2, 0 and 1 again. The attached view changes the mode and field of view but leaves distance,
  // height and ratio as the far view set them.
  struct Row {
    Mode mode;
    float fov, distance, height, ratio;
    int index;
  } rows[] = {{Mode::SmoothFollow, 60, 12, 8, 0.2f, 1},
              {Mode::AttachTo, 80, 12, 8, 0.2f, 2},
              {Mode::SmoothFollow, 60, 8.2f, 5.2f, 0.15f, 0},
              {Mode::SmoothFollow, 60, 12, 8, 0.2f, 1}};
  int press = 0;
  for (const Row& r : rows) {
    cam->ChangeCamera();
    ++press;
    EXPECT_EQ(rig->mode(), r.mode) << "press " << press;
    EXPECT_FLOAT_EQ(cam->MainCamera->fieldOfView, r.fov) << "press " << press;
    EXPECT_FLOAT_EQ(rig->distance, r.distance) << "press " << press;
    EXPECT_FLOAT_EQ(rig->height, r.height) << "press " << press;
    EXPECT_FLOAT_EQ(rig->viewHeightRatio, r.ratio) << "press " << press;
    EXPECT_EQ(cam->Index(), r.index) << "press " << press;
  }
}

TEST_F(CameraTest, TheButtonCyclesAndTheFinishViewWatches) {
  LoadLevel();
  game::HudManager::Instance()->ShowGamePlay();
  Frames(1);
  eng::Vector2 button = Centre("ButtonCamera");
  Down(button);
  Up(button);
  EXPECT_EQ(ControllerCamera::Instance()->Index(), 1);

  eng::VehicleCamera* rig = ControllerCamera::Instance()->cameraController.Get();
  // The rig is in SmoothFollow after the single press, so an unchanged mode here means that
  // FinishCamera had no effect on it.
  rig->SetEnabled(false);
  ControllerCamera::Instance()->FinishCamera();
  EXPECT_EQ(rig->mode(), Mode::SmoothFollow) << "a disabled rig keeps its mode";
  rig->SetEnabled(true);
  ControllerCamera::Instance()->FinishCamera();
  EXPECT_EQ(rig->mode(), Mode::LookAt);
}

TEST_F(CameraTest, TheRigStartsAtTheSpawnPointAndFollowsTheCar) {
  // Loads the scene by hand because LoadLevel also runs a frame, and the rig's position has to be
  // read before that.
  game::VellSave::LoadVellConfig();
  game::GameModels::CurrentLevel = 3;
  eng::SceneManager::LoadScene(game::MainSceneName);
  ControllerCamera* cam = ControllerCamera::Instance();
  eng::Transform* point = eng::FindObjectOfType<game::LevelManager>()->CarPoint.Get();
  EXPECT_EQ(cam->cameraController->transform()->position(), point->position())
      << "before the first frame";
  EXPECT_EQ(cam->cameraController->target.Get(), Car()->transform());
  Frames(30);
  // The vector points from the camera to the car, so a positive dot product with the car's forward
  // means the camera is behind. At 8 behind and 5 above, the dot is 8 and toCar.y is -5.
  eng::Vector3 toCar =
      Car()->transform()->position() - cam->cameraController->transform()->position();
  EXPECT_GT(eng::Dot(toCar, Car()->transform()->forward()), 3) << "behind the car";
  EXPECT_GT(-toCar.y, 2) << "above it";
}

}  // namespace
}  // namespace test

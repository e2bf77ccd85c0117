/*
 * Drives the vehicle camera rig and the main camera's field of view through a three-step cycle
 * held in `_index`.
 */
#include "game/controls/controller_camera.h"

namespace game {

void ControllerCamera::Start() {
  // No view is applied here: the rig keeps its own settings until the first ChangeCamera.
  _cameraViews = DefaultViews();
  _index = 0;
}

void ControllerCamera::SetTarget(eng::Transform* c) {
  if (eng::VehicleCamera* cam = cameraController.Get()) cam->target = c;
}

void ControllerCamera::SetPosition(eng::Vector3 pos) {
  if (eng::VehicleCamera* cam = cameraController.Get()) cam->transform()->SetPosition(pos);
}

void ControllerCamera::ApplyView(const View& v, float fieldOfView) {
  if (eng::VehicleCamera* cam = cameraController.Get()) {
    cam->SwitchToSmoothFollow();
    cam->distance = v[0];
    cam->height = v[1];
    cam->viewHeightRatio = v[2];
  }
  if (eng::Camera* main = MainCamera.Get()) main->fieldOfView = fieldOfView;
}

void ControllerCamera::ChangeCamera() {
  // The index runs 0, 1, 2, 0: leaving 0 applies the second view (distance 12), leaving 1 attaches
  // the camera, leaving 2 applies the first view (distance 8.2). Index 2 has no entry in
  // `_cameraViews`.
  const int old = _index;
  _index = old + 1;
  if (_index >= 3) {
    _index = 0;
    ApplyView(_cameraViews[0], FollowFieldOfView);
  } else if (old == 1) {
    if (eng::VehicleCamera* cam = cameraController.Get()) cam->SwitchToAttach();
    if (eng::Camera* main = MainCamera.Get()) main->fieldOfView = AttachFieldOfView;
  } else if (old == 0) {
    ApplyView(_cameraViews[1], FollowFieldOfView);
  }
}

void ControllerCamera::FinishCamera() {
  if (eng::VehicleCamera* cam = cameraController.Get()) cam->SwitchToLookAt();
}

}  // namespace game

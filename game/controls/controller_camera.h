// ControllerCamera: points the vehicle camera at the car, starts it at the level's spawn
// point, cycles the player's views (far follow, attached, near follow) and watches the
// finish.
#pragma once

#include <array>
#include <vector>

#include "engine/render/camera.h"
#include "engine/vehicle/vehicle_camera.h"
#include "game/framework/singleton_game.h"

namespace game {

class ControllerCamera : public Tamsel::SingletonGame<ControllerCamera> {
  ENG_COMPONENT(ControllerCamera)
 public:
  using View = std::array<float, 3>;  // follow distance, height, view-height ratio
  static constexpr float FollowFieldOfView = 60;
  static constexpr float AttachFieldOfView = 80;

  eng::Handle<eng::VehicleCamera> cameraController;  // the rig that moves
  eng::Handle<eng::Camera> MainCamera;               // whose vertical field of view changes

  /// The rig follows `c`.
  void SetTarget(eng::Transform* c);
  /// Moves the rig to a world position (the spawn point, before the car exists).
  void SetPosition(eng::Vector3 pos);
  /// The next view of the cycle.
  void ChangeCamera();
  /// Looks at the car from where the camera is.
  void FinishCamera();

  int Index() const { return _index; }
  const std::vector<View>& Views() const { return _cameraViews; }

  void Start() override;

 private:
  static std::vector<View> DefaultViews() { return {{8.2f, 5.2f, 0.15f}, {12, 8, 0.2f}}; }
  void ApplyView(const View& v, float fieldOfView);

  std::vector<View> _cameraViews = DefaultViews();
  int _index = 0;
};

}  // namespace game

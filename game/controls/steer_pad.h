// SteerPad: the gamepad's driving controls, read from every connected pad. The left stick
// steers past a dead zone; the right trigger drives and the left one reverses (which brakes a
// car rolling forward), each pressed past half-way and let go below a third, so a trigger
// resting on a finger does not flicker.
#pragma once

namespace game {

class SteerPad {
 public:
  static constexpr float DeadZone = 0.2f;   // of the stick's travel
  static constexpr float PressAt = 0.5f;    // a trigger pressed this far is down
  static constexpr float ReleaseAt = 0.3f;  // and is up again below this

  /// The stick's steer input, -1..1: 0 inside the dead zone, rising from its edge to full tilt.
  static float Stick();
  /// The stick is out of the dead zone.
  static bool Steering();

  /// Reads the triggers once a frame; the edges below are those of this frame.
  void Update();
  bool DriveDown() const { return _drive && !_wasDrive; }
  bool DriveUp() const { return !_drive && _wasDrive; }
  bool DriveHeld() const { return _drive; }
  bool ReverseDown() const { return _reverse && !_wasReverse; }
  bool ReverseUp() const { return !_reverse && _wasReverse; }
  bool ReverseHeld() const { return _reverse; }

 private:
  bool _drive = false, _wasDrive = false;
  bool _reverse = false, _wasReverse = false;
};

}  // namespace game

// SteerKeys: the keyboard's steering (Left arrow or A, Right arrow or D), ramped like the steer
// buttons so a tap turns a little and a held key turns fully.
#pragma once

namespace game {

class SteerKeys {
 public:
  /// The focus of an open popup owns the arrow keys (set by the menu's navigation each frame);
  /// A and D, W and S still drive.
  static inline bool ArrowsForMenu = false;

  static bool LeftHeld();
  static bool RightHeld();
  /// A steering key went down or up this frame.
  static bool Changed();

  /// Advances both ramps by `dt` seconds from the keys held now.
  void Update(float dt);
  /// Steer input: right minus left, -1..1.
  float Value() const { return _right - _left; }
  /// A key is held or its ramp has not yet fallen back to 0.
  bool Active() const { return _left > 0 || _right > 0; }

 private:
  float _left = 0, _right = 0;
};

}  // namespace game

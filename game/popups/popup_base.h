// PopupBase: shows and hides a popup's panel (and its dimming backdrop) at once, by scale or
// by position. Every opening and closing goes to the event trace as `popup` with the name of
// the popup's object and `open` true or false.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/tween/animation_curve.h"
#include "game/framework/mono_base.h"
#include "game/popups/popup_tween_type.h"
#include "game/popups/tween_stats.h"

namespace game {

class PopupBase : public Tamsel::MonoBase {
  ENG_COMPONENT(PopupBase)
 public:
  eng::Handle<eng::Transform> PanelMain;  // the panel; active while shown
  eng::Handle<eng::Transform> Fade;       // optional dimming backdrop
  PopupTweenType TweenType = PopupTweenType::Scale;
  float Time = 0.25f;  // seconds of the enter and leave animations
  TweenStats Stats;
  eng::AnimationCurve Curve = eng::AnimationCurve::EaseInOut();

  /// Activates the backdrop and the panel and animates the panel in; IsShow at once.
  void Show();
  /// IsShow false at once; animates the panel out, then deactivates it and the backdrop.
  void Hide();
  /// IsShow false; deactivates the backdrop and the panel at once.
  void Exit();
  bool IsShow() const { return _isShow; }

 private:
  void SetVisible(bool on);
  void Trace(bool open) const;
  bool _isShow = false;
};

}  // namespace game

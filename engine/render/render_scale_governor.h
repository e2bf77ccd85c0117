// Automatic render scale: lowers the scene's scale a step at a time while frames take longer
// than the target and raises it again once frames have fitted for a while. A raise that has to
// be taken back soon after makes the next raise wait twice as long, so the scale settles
// instead of swinging between two steps.
#pragma once

#include "engine/render/render_quality.h"

namespace eng::render {

class RenderScaleGovernor {
 public:
  struct Tuning {
    float targetSeconds = 1.0f / 60.0f;
    int windowFrames = 30;     // frames averaged per decision
    float slowFactor = 1.2f;   // average above target * this: one step down
    float fastFactor = 1.05f;  // average at most target * this: counts towards a step up
    int stepPercent = 10;
    int raiseAfterWindows = 4;  // fitting windows in a row before a step up
    int maxRaiseAfterWindows = 32;
    float ignoreAboveSeconds = 0.25f;  // loading stalls say nothing about the scene's cost
  };

  explicit RenderScaleGovernor(int startPercent = kMaxRenderScale);
  RenderScaleGovernor(int startPercent, const Tuning& tuning);

  /// One frame's duration in seconds; true when the scale changed with it.
  bool Feed(float frameSeconds);
  int percent() const { return _percent; }
  /// Starts over at `percent` (the player picked a scale, the target changed).
  void Reset(int percent);
  const Tuning& tuning() const { return _tuning; }
  void SetTargetSeconds(float seconds);

 private:
  bool Decide(float average);

  Tuning _tuning;
  int _percent;
  double _sum = 0;
  int _frames = 0;
  int _fittingWindows = 0;
  int _raiseAfter;
  int _windowsSinceRaise = 1 << 20;
};

}  // namespace eng::render

/*
 * Adjusts the render scale between 50 and 100 percent from measured frame times. Feed averages a
 * window of frames and passes it to Decide, which lowers the scale after one slow window but
 * raises it only after a run of fast ones. Both return true when the scale was stepped.
 */
#include "engine/render/render_scale_governor.h"

#include <algorithm>

namespace eng::render {

namespace {
int ClampPercent(int p) {
  return std::clamp(p, kMinRenderScale, kMaxRenderScale);
}
}  // namespace

RenderScaleGovernor::RenderScaleGovernor(int startPercent)
    : RenderScaleGovernor(startPercent, Tuning{}) {}

RenderScaleGovernor::RenderScaleGovernor(int startPercent, const Tuning& tuning)
    : _tuning(tuning),
      _percent(ClampPercent(startPercent)),
      _raiseAfter(tuning.raiseAfterWindows) {}

void RenderScaleGovernor::Reset(int percent) {
  _percent = ClampPercent(percent);
  _sum = 0;
  _frames = 0;
  _fittingWindows = 0;
  _raiseAfter = _tuning.raiseAfterWindows;
  // A large count, so the next slow window is not blamed on a recent raise.
  _windowsSinceRaise = 1 << 20;
}

void RenderScaleGovernor::SetTargetSeconds(float seconds) {
  if (seconds > 0 && seconds != _tuning.targetSeconds) {
    _tuning.targetSeconds = seconds;
    // Keeps the scale but drops samples and waits judged against the old target.
    Reset(_percent);
  }
}

bool RenderScaleGovernor::Feed(float frameSeconds) {
  // Written as a negation so that NaN is rejected too.
  if (!(frameSeconds >= 0) || frameSeconds > _tuning.ignoreAboveSeconds) return false;
  _sum += frameSeconds;
  if (++_frames < std::max(1, _tuning.windowFrames)) return false;
  float average = static_cast<float>(_sum / _frames);
  _sum = 0;
  _frames = 0;
  return Decide(average);
}

bool RenderScaleGovernor::Decide(float average) {
  const float target = _tuning.targetSeconds;
  ++_windowsSinceRaise;
  if (average > target * _tuning.slowFactor) {
    _fittingWindows = 0;
    if (_percent <= kMinRenderScale) return false;
    // The last raise did not fit: wait longer before the next one.
    if (_windowsSinceRaise <= 2)
      _raiseAfter = std::min(_raiseAfter * 2, _tuning.maxRaiseAfterWindows);
    _percent = ClampPercent(_percent - _tuning.stepPercent);
    return true;
  }
  if (average > target * _tuning.fastFactor) {
    _fittingWindows = 0;  // between the two thresholds: keep the scale
    return false;
  }
  // A wait of 4 windows becomes 8 after a failed raise, up to the maximum; only Reset shortens it
  // again.
  if (++_fittingWindows < _raiseAfter || _percent >= kMaxRenderScale) return false;
  _fittingWindows = 0;
  _windowsSinceRaise = 0;
  _percent = ClampPercent(_percent + _tuning.stepPercent);
  return true;
}

}  // namespace eng::render

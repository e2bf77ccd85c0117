// The named eases: progress 0..1 for normalized time 0..1.
#pragma once

namespace eng {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

/// The ease tweens use when none is given.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// Progress at normalized time t (clamped to 0..1); Back and Elastic overshoot.
float Evaluate(Ease ease, float t);

}  // namespace eng

// Canvas: the root of an interface. Its rect is the window measured in reference units
// (1920x1080 scaled to the window, landscape), so anchored layouts fit any screen.
#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace eng::ui {

class Canvas : public Behaviour {
  ENG_COMPONENT(Canvas)
 public:
  Canvas() = default;
  Canvas(const Canvas&) = default;
  Vector2 referenceResolution{1920, 1080};
  /// 0 scales with the width, 1 with the height, between them a logarithmic blend.
  float matchWidthOrHeight = 0.5f;
  /// Canvases draw (and take pointer events) in this order, higher on top; ties by creation.
  int sortingOrder = 0;

  /// Screen pixels per reference unit for the current window.
  float scaleFactor() const;
  /// Fits the canvas object to the window (the interface does it every frame).
  void Fit();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng::ui

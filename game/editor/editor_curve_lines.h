// EditorCurveLines: each curve of the edited track drawn as a thin ribbon along its path just
// above the road, with a bar across the road where it begins; the selected curve wider and
// in its own colour. Rebuilt when the session changes.
#pragma once

#include "engine/core/component.h"

namespace game {

class EditorCurveLines : public eng::Behaviour {
  ENG_COMPONENT(EditorCurveLines)
 public:
  EditorCurveLines() = default;
  EditorCurveLines(const EditorCurveLines&) = default;

  // Metres when seen from close by; from further away the lines widen with the view's
  // distance so they stay visible.
  float Width = 0.5f;
  float SelectedWidth = 1.4f;
  float Lift = 0.3f;  // above the road's centre line
  float CloseDistance = 200;

  void Update() override;

 private:
  void Rebuild();
  int revision_ = -1;
  float scale_ = 1;  // of the widths, as built
};

}  // namespace game

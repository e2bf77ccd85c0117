/*
 * Shows one set of driving controls and hides the others, falling back to the wheel for a number
 * outside 0 to 2.
 */
#include "game/controls/controller_layout.h"

#include <string>

#include "engine/core/log.h"

namespace game {

void ControllerLayout::Apply(int layout) {
  if (layout < 0 || layout >= Count) {
    eng::Log::Warning("ControllerLayout: unknown controller layout " + std::to_string(layout) +
                      " (0 wheel, 1 steer buttons, 2 tilt); the wheel is shown");
    layout = Wheel;
  }
  _layout = layout;
  const bool wheel = layout == Wheel;
  // ControllerSteerWheel writes the car's steer input every frame it runs, so it has to be off in
  // the other layouts or it would compete with what ControllerButton and ControllerAccelerator
  // write.
  if (ControllerSteerWheel* copy = SteerCopy.Get()) copy->SetEnabled(wheel);
  if (eng::GameObject* go = SteeringWheel.Get()) go->SetActive(wheel);
  if (eng::GameObject* go = SteerButtons.Get()) go->SetActive(layout == Buttons);
  if (eng::GameObject* go = TiltControls.Get()) go->SetActive(layout == Tilt);
}

void ControllerLayout::ApplyToScene(int layout) {
  if (ControllerLayout* controls = eng::FindObjectOfType<ControllerLayout>(true))
    controls->Apply(layout);
}

}  // namespace game

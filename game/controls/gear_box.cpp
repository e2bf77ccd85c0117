/*
 * Keeps the selected gear, the two indicator images and the slider lever in step. Lever movement
 * reaches ChangeGear through the listener added in Awake, and PC drives the same path from code;
 * both end in GearD or GearR.
 */
#include "game/controls/gear_box.h"

namespace game {

namespace {
void Show(const eng::Handle<eng::ui::Image>& image, const eng::ui::Sprite& sprite) {
  if (eng::ui::Image* i = image.Get()) i->sprite = sprite;
}
}  // namespace

void GearBox::Awake() {
  MonoBase::Awake();
  if (eng::ui::Slider* s = Gear.Get()) {
    // The listener holds a handle, not a raw pointer, so an event arriving after this component is
    // gone does nothing.
    eng::Handle<GearBox> self(this);
    _listener = s->onValueChanged.AddListener([self](float) {
      if (GearBox* g = self.Get()) g->ChangeGear();
    });
  }
}

void GearBox::OnDestroy() {
  if (eng::ui::Slider* s = Gear.Get()) s->onValueChanged.RemoveListener(_listener);
}

void GearBox::GearD() {
  _currentGear = GearBoxType::D;
  Show(D, DSpriteOn);
  Show(R, RSpriteOff);
}

void GearBox::GearR() {
  _currentGear = GearBoxType::R;
  Show(R, RSpriteOn);
  Show(D, DSpriteOff);
}

void GearBox::ChangeGear() {
  eng::ui::Slider* s = Gear.Get();
  if (s && s->value() != 0)
    GearR();
  else
    GearD();
}

void GearBox::PC(int value) {
  if (eng::ui::Slider* s = Gear.Get()) {
    s->SetValue(static_cast<float>(value));
    // Called directly so the gear doesn't depend on the slider raising its event; a second run
    // gives the same gear.
    ChangeGear();
  } else if (value != 0) {
    GearR();  // no lever in this scene: the value alone decides
  } else {
    GearD();
  }
}

}  // namespace game

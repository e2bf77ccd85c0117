/*
 * Awake records the object's scale, a press swaps in Scale, and release or disabling restores the
 * recorded one, so a button disabled mid-press does not stay in its pressed size.
 */
#include "game/popups/button_ui.h"

#include "game/framework/sound_utils.h"

namespace game {

void ButtonUI::Awake() {
  MonoBase::Awake();
  _rect = transform();
  _currentScale = _rect->localScale();
}

void ButtonUI::OnPointerDown(eng::ui::PointerEventData&) {
  if (!NoSound) SoundUtils::Click();
  if (_rect) _rect->SetLocalScale(Scale);
}

void ButtonUI::OnPointerUp(eng::ui::PointerEventData&) {
  if (_rect) _rect->SetLocalScale(_currentScale);
}

void ButtonUI::OnDisable() {
  if (_rect) _rect->SetLocalScale(_currentScale);
}

}  // namespace game

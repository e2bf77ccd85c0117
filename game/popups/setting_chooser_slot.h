// SettingChooserSlot: a chooser of the settings popup that steps through a short list of
// choices with its previous and next buttons, wrapping at both ends. Each chooser says what
// its choices are, how the chosen one is shown, and how it is stored and applied.
#pragma once

#include "game/framework/mono_base.h"

namespace game {

class SettingChooserSlot : public Tamsel::MonoBase {
 public:
  /// Shows the choice in force.
  void Show();
  void OnClickNext();
  void OnClickPrev();

  /// The choice shown, 0..Count()-1.
  int Index() const { return _index; }

 protected:
  SettingChooserSlot() = default;
  SettingChooserSlot(const SettingChooserSlot&) = default;
  virtual int Count() const = 0;
  /// The choice in force; anything out of range is shown as choice 0.
  virtual int Current() const = 0;
  /// Shows choice `Index()`.
  virtual void Preview() = 0;
  /// Stores and applies choice `index`.
  virtual void Apply(int index) = 0;

 private:
  void Choose(int index);
  int _index = 0;
};

}  // namespace game

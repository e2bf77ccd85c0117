// ChangeButtonText: a button that cycles its label through a list of names.
#pragma once

#include <string>
#include <vector>

#include "game/framework/mono_base.h"

namespace game {

class ChangeButtonText : public Tamsel::MonoBase {
  ENG_COMPONENT(ChangeButtonText)
 public:
  int ValuetoGet = 0;  // index of the next name shown
  std::vector<std::string> AnimationNames;
  std::string AnimationSelected;

  /// Shows the next name on the first label below this object, wrapping after the last.
  void ChangeText();

  void Start() override;
};

}  // namespace game

// The remote ad-focus document: a JSON object whose "ads_focus" is a boolean; other keys are
// ignored, a missing key reads as false.
#pragma once

#include "engine/json/json.h"

namespace VellGame {

struct AdFocus {
  bool ads_focus = false;
};
ENG_REFLECT(AdFocus, ads_focus);

}  // namespace VellGame

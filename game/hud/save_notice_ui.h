// SaveNoticeUI: tells the player once per run, on screen, that progress cannot be saved (the
// save is read-only, the disk is full, another copy of the game holds it). The banner shows
// for ShowSeconds from the moment the problem is first seen, across scene loads.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/graphic.h"

namespace game {

class SaveNoticeUI : public eng::Behaviour {
  ENG_COMPONENT(SaveNoticeUI)
 public:
  static constexpr const char* Title = "PROGRESS CANNOT BE SAVED";
  static constexpr float ShowSeconds = 6.0f;

  eng::Handle<eng::GameObject> Banner;
  eng::Handle<eng::ui::Text> TxtReason;

  /// Builds the banner, hidden, along the top of `canvas`.
  static SaveNoticeUI* Build(eng::GameObject* canvas);
  /// The line under the title for this problem.
  static std::string ReasonText(eng::KeyValueStore::Problem problem);
  /// Forgets that the notice was shown (tests).
  static void ResetForTests() { _shownAt = -1; }

  void Update() override { Refresh(); }

 private:
  void Refresh();
  static inline float _shownAt = -1;  // unscaled time of the first showing; -1: not yet
};

}  // namespace game

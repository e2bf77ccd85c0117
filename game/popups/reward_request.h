// RewardRequest: one screen's pending rewarded video. The reward is taken at most once, only
// for the id that was asked for, only by the latest request, and only while the screen lives:
// a late callback of an earlier request, a second grant or another screen's id changes nothing.
#pragma once

#include <functional>

#include "engine/core/object.h"

namespace game {

class RewardRequest {
 public:
  /// Asks the ad manager for a rewarded video with reward id `id`; `onReward` runs when it is
  /// earned, unless `owner` has been destroyed by then or a newer request replaced this one.
  void Ask(int id, eng::Object* owner, std::function<void()> onReward);
  /// Forgets the pending request (a screen closing); its reward will be ignored.
  void Drop() { ++_serial; }
  /// The id of the pending request; 0 when none.
  int PendingId() const { return _pendingId; }

 private:
  int _serial = 0;
  int _pendingId = 0;
};

}  // namespace game

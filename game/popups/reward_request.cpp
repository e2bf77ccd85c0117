#include "game/popups/reward_request.h"

#include <utility>

#include "game/ads/ads_manager.h"

namespace game {

void RewardRequest::Ask(int id, eng::Object* owner, std::function<void()> onReward) {
  const int serial = ++_serial;
  _pendingId = id;
  eng::Handle<eng::Object> alive(owner);
  // The request object lives in its screen, so it is reached through the screen's handle.
  RewardRequest* self = this;
  AdsManager::Instance()->ShowRewardVideo(
      id, [alive, self, serial, id, onReward = std::move(onReward)](int granted) {
        if (!alive.Get() || granted != id || self->_serial != serial) return;
        ++self->_serial;  // once
        self->_pendingId = 0;
        onReward();
      });
}

}  // namespace game

/*
 * Passes sign-in to the local-user service; an empty callback is skipped and a failure stays
 * silent.
 */
#include "game/analytics/gps_manager.h"

#include "engine/sdk/local_user.h"

namespace Tamsel {

void GPSManager::Authenticate(std::function<void()> callback) {
  eng::sdk::LocalUser::Authenticate([callback = std::move(callback)](bool success) {
    if (success && callback) callback();
  });
}

}  // namespace Tamsel

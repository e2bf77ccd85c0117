/*
 * Answers each sign-in with false before Authenticate returns, and accepts an empty callback.
 */
#include "engine/sdk/local_user.h"

#include "engine/core/log.h"

namespace eng::sdk::LocalUser {

void Authenticate(std::function<void(bool)> done) {
  Log::Info("games service sign-in is not available in this build");
  if (done) done(false);
}

bool IsAuthenticated() { return false; }

}  // namespace eng::sdk::LocalUser

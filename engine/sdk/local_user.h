// The platform's local-user (games service) sign-in. This build has no games service: the
// stand-in answers every request with "not signed in".
#pragma once

#include <functional>

namespace eng::sdk::LocalUser {
/// Calls `done(false)` at once: nobody can sign in here.
void Authenticate(std::function<void(bool)> done);
bool IsAuthenticated();
}  // namespace eng::sdk::LocalUser

/*
 * Reads and writes one integer in the main key-value store; both directions share the key constant
 * so they cannot drift apart.
 */
#include "game/save/cache_utils.h"

#include "engine/store/key_value_store.h"

namespace game {

namespace {
constexpr const char* kControllerKey = "controller";
}

int CacheUtils::GetControllerIndex() {
  return eng::KeyValueStore::Main().GetInt(kControllerKey, 0);
}

void CacheUtils::SetController(int index) {
  eng::KeyValueStore::Main().SetInt(kControllerKey, index);
}

}  // namespace game

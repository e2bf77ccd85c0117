/*
 * Does nothing on this platform, so callers can sync without a platform check.
 */
#include "engine/store/store_sync.h"

namespace eng::detail {

void SyncStoreFiles() {}

}  // namespace eng::detail

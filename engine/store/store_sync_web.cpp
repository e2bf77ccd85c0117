#include <emscripten.h>

#include "engine/store/store_sync.h"

namespace eng::detail {

void SyncStoreFiles() {
  // Outside the page (unit tests under node) there is no IndexedDB to copy to.
  EM_ASM({
    if (typeof Module['syncSave'] === 'function') Module['syncSave']();
  });
}

}  // namespace eng::detail

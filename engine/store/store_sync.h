// After a commit: on desktop it reached the disk; in the browser the file lives in memory and
// is copied to IndexedDB (the page's pre-js does the copy, one at a time).
#pragma once

namespace eng::detail {

void SyncStoreFiles();

}  // namespace eng::detail

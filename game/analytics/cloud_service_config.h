// Configures the analytics, remote-config and messaging service from the settings' "cloud"
// object, so every outcome of the start-up can be played through:
//   "cloud": {
//     "dependency_status": "Available" | "UnavailableMissing" | ... (or the number),
//     "dependency_delay": 0.1, "collection_enabled": true,
//     "fetch": {"outcome": "completed" | "faulted" | "canceled",
//               "status": "success" | "failure" | "pending",
//               "failure_reason": "invalid" | "throttled" | "error",
//               "throttled_seconds": 3600, "delay": 0.2},
//     "messaging": {"token": "", "messages": [{"from": "...", "data": {...}}]},
//     "collector_url": "", "upload_interval": 5, "upload_batch_size": 50,
//     "retry_delay": 1, "retry_delay_max": 60, "upload_timeout": 10 }
// Unknown names log one warning each and keep the default.
#pragma once

#include <string>

namespace game {

/// `dataDir`: where the event record and the upload queue live (empty: no files).
void ConfigureCloudService(const std::string& dataDir);

}  // namespace game

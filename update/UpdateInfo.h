#pragma once

#include <cstdint>
#include <functional>
#include <string>

class CUpdateInfoListItemUI;

// One row of the update list: the outcome of an item's update check, and
// where its package is stored once downloaded.
struct UpdateInfo {
  int status = 0;    // UpdateItemState: the check yields 1 (newer on the server) or 7
  int deviceId = 0;  // "device_id" of the reply; 1 is the application's package
  std::string name;  // also carries "NO_LINK_SERVER" back from CheckForUpdate
  std::string currentVersion;
  std::string versionName;
  std::string newVersion;
  std::string url;        // "path" of the reply: where the package is downloaded from
  std::string localPath;  // where the downloaded package is stored
  int64_t expectedSize = -1;  // "size" of the reply when it gave one
  std::string sha256;         // "sha256" of the reply (64 lower-case hex digits) or empty
};

// Progress of a download: (total bytes, bytes done, the row it reports on).
// A total of 0 reports a failed download.
using DownloadProgressCallback = std::function<void(double, double, CUpdateInfoListItemUI*)>;

#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "device/tables/DeviceVersionInfo.h"
#include "update/UpdateInfo.h"

namespace platform {
class Event;
}

// GetLastError: the client's own codes, or kHttpErrorCurlBase + curl's code.
inline constexpr uint32_t kHttpErrorEmptyUrl = 3;
inline constexpr uint32_t kHttpErrorBadVerb = 87;  // also a body pointer missing for its length
inline constexpr uint32_t kHttpErrorReplyTooLarge = 122;
inline constexpr uint32_t kHttpErrorStopped = 1223;
inline constexpr uint32_t kHttpErrorCurlBase = 100000;

inline constexpr int kHttpConnectTimeoutMs = 60000;  // name resolution and TLS included
inline constexpr int kHttpSendTimeoutMs = 30000;
inline constexpr int kHttpReceiveTimeoutMs = 30000;

inline constexpr size_t kUpdateReplyCapacity = 102400;
// A download whose size the check did not give stops here, whatever length
// the server announces.
inline constexpr int64_t kMaxUnsizedDownload = 256 * 1024 * 1024;
inline constexpr char kNoLinkServer[] = "NO_LINK_SERVER";

// HTTPS requests of the update service over libcurl, with the system's
// certificate checks and the proxy of the environment. Each transfer wakes
// on the stop event, when one is given.
class CHttpClient {
 public:
  CHttpClient();

  void Init();
  uint32_t GetLastError() const { return lastError_; }
  // The event that ends a running transfer at once (the owning thread's stop).
  void SetStopEvent(platform::Event* stop) { stop_ = stop; }

  // Sends a GET or POST (any case) with the form body, and stores the reply
  // body in `reply`, keeping at least one zero byte after it. -1 for an empty
  // URL or another verb (nothing sent, reply untouched); otherwise the bytes
  // stored. A request that was not sent leaves "NO_LINK_SERVER" in the reply
  // and gives 0; a failure after sending gives 0 with the reply as it was.
  int SendRequest(std::string_view verb, const std::string& url, const char* body, int length,
                  std::span<char> reply);

  static std::string MakeAppKey(DeviceVersionInfo info);
  static int GetInstalledVersion();
  // Whether the build names an update server: without one no check asks anything.
  static bool HasUpdateServer();
  UpdateInfo CheckForUpdate(const std::string& appKey, int version, int firmware);
  // Downloads the whole URL (https only) to localPath through a private
  // temporary file; reports (total, done, row) per block and (total, total)
  // once the file is checked and in place. Every failure reports (0, done)
  // once and leaves no file behind. expectedSize -1 and sha256 empty: unknown.
  void DownloadFile(const std::string& url, const std::string& localPath,
                    const DownloadProgressCallback& callback, CUpdateInfoListItemUI* row,
                    int64_t expectedSize = -1, const std::string& sha256 = {});

 private:
  std::string userAgent_;
  int connectTimeoutMs_ = 0;
  int sendTimeoutMs_ = 0;
  int receiveTimeoutMs_ = 0;
  uint32_t lastError_ = 0;
  platform::Event* stop_ = nullptr;
  bool noApiBaseTraced_ = false;

  friend struct HttpClientAccess;
};

// "1.0.3" -> 103: the dots removed, the rest read as a decimal number up to
// its first other character; 0 when nothing is read or over nine digits.
int VersionTextToNumber(std::string_view text);

// The stored name of a package: `name` with '/' and leading dots replaced,
// then the extension of the URL's last path segment (".exe" when it has none).
std::string DownloadFileName(std::string_view name, std::string_view url);

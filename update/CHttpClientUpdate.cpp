#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/files/AtomicFile.h"
#include "platform/files/Sha256.h"
#include "platform/files/UniqueFd.h"
#include "platform/paths/DownloadFolder.h"
#include "platform/trace/DebugOutput.h"
#include "storage/JsonAccess.h"
#include "storage/JsonReader.h"
#include "storage/TextConversions.h"
#include "update/CHttpClient.h"
#include "update/CurlTransfer.h"
#include "update/HttpTestSeam.h"

#ifndef TQ580_UPDATE_API_BASE
#define TQ580_UPDATE_API_BASE ""
#endif
#ifndef TQ580_VERSION
#define TQ580_VERSION "0"
#endif

namespace {

constexpr int kUpToDate = 7;
constexpr int kNeedUpdate = 1;

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

bool IsHttps(std::string_view url) { return StartsWithIgnoringCase(url, "https://"); }

std::string ApiBase() {
  if (auto seam = GetHttpTestSeam()) return seam->apiBase;
  return TQ580_UPDATE_API_BASE;
}

// Invalid UTF-8 from the server becomes U+FFFD, as every text the program shows.
std::string ValidUtf8(const std::string& bytes) { return Utf8ToDuiString(bytes).str(); }

// "version" may come as text or as a number.
std::string VersionAsText(const Json::Value& value) {
  if (value.isString()) return JsonString(value);
  if (value.isInt64()) return std::to_string(value.asInt64());
  if (value.isUInt64()) return std::to_string(value.asUInt64());
  return {};
}

// Leading blanks skipped, then hex digits up to the first other character;
// beyond 32 bits the value stays at its largest.
uint32_t ReadHexVersion(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  uint64_t value = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      break;
    }
    value = std::min<uint64_t>(value * 16 + static_cast<uint64_t>(digit), UINT32_MAX);
  }
  return static_cast<uint32_t>(value);
}

// Leading blanks and one sign, then decimal digits; more than nine digits read as 0.
int ReadDecimalVersion(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int value = 0;
  int digits = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (++digits > 9) return 0;
    value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

std::string Format(const char* format, int value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string LowerCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

int VersionTextToNumber(std::string_view text) {
  std::string digits;
  for (char c : text)
    if (c != '.') digits += c;
  const int value = ReadDecimalVersion(digits);
  return value < 0 ? 0 : value;
}

std::string CHttpClient::MakeAppKey(DeviceVersionInfo info) {
  if (info.version == 0) return "NULL";
  return info.vendor + "_" + std::to_string(info.kind) + "_" + info.model + "_" + info.type + "_" +
         std::to_string(info.appKeyNumber);
}

int CHttpClient::GetInstalledVersion() { return VersionTextToNumber(TQ580_VERSION); }

bool CHttpClient::HasUpdateServer() { return !ApiBase().empty(); }

UpdateInfo CHttpClient::CheckForUpdate(const std::string& appKey, int version, int firmware) {
  UpdateInfo record;
  const std::string base = ApiBase();
  if (base.empty() || !IsHttps(base)) {
    // Without an https server nothing is asked: the item reads as not reached.
    if (!noApiBaseTraced_) {
      noApiBaseTraced_ = true;
      DebugOutput(base.empty() ? "update: no update server configured\n"
                               : "update: update server is not https, not asked: " + base + "\n");
    }
    record.name = kNoLinkServer;
    return record;
  }
  std::string body = "app_key=" + appKey;
  body += firmware != 0 ? Format("&version=%x", version) : Format("&version=%d", version);

  Init();
  std::vector<char> reply(kUpdateReplyCapacity, '\0');
  // One more byte than the text: the zero byte after it is sent and counted.
  const int stored = SendRequest("POST", base + "updates", body.c_str(),
                                 static_cast<int>(body.size()) + 1, reply);
  const std::string text(reply.data());  // up to the first zero byte
  if (stored == 0) record.name = ValidUtf8(text);

  auto parsed = ParseJsonText(text);
  if (!parsed) return record;
  const Json::Value& reply_json = *parsed;
  record.url = ValidUtf8(JsonString(reply_json, "path"));
  record.name = ValidUtf8(JsonString(reply_json, "name"));
  record.versionName = ValidUtf8(JsonString(reply_json, "version_name"));
  const std::string serverText = ValidUtf8(VersionAsText(JsonMember(reply_json, "version")));
  record.newVersion = "V" + serverText;
  record.deviceId = JsonInt(reply_json, "device_id");
  const int64_t size = JsonInt64(JsonMember(reply_json, "size"));
  record.expectedSize = size > 0 ? size : -1;
  const std::string sha256 = JsonString(reply_json, "sha256");
  if (platform::IsSha256Text(sha256)) record.sha256 = LowerCase(sha256);

  int32_t server;
  if (firmware != 0) {
    server = static_cast<int32_t>(ReadHexVersion(serverText));
    record.currentVersion = Format("V%04x", version);
  } else {
    server = ReadDecimalVersion(serverText);
    record.currentVersion = Format("V%d", version);
    record.newVersion = record.versionName;
  }
  record.status = server > version ? kNeedUpdate : kUpToDate;
  return record;
}

std::string DownloadFileName(std::string_view name, std::string_view url) {
  std::string file;
  bool leading = true;
  for (char c : name) {
    if (c == '/' || c == '\0' || (leading && c == '.')) {
      file += '_';
    } else {
      file += c;
      leading = false;
    }
  }
  if (file.empty()) file = "_";
  // The URL's path without query or fragment; its last segment's extension.
  std::string_view path = url.substr(0, url.find_first_of("?#"));
  if (const size_t scheme = path.find("://"); scheme != std::string_view::npos) {
    path = path.substr(scheme + 3);
    const size_t slash = path.find('/');
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash);
  }
  const std::string_view segment = path.substr(path.rfind('/') + 1);
  const size_t dot = segment.rfind('.');
  std::string_view extension =
      dot == std::string_view::npos || dot == 0 ? std::string_view() : segment.substr(dot);
  bool plain = extension.size() >= 2 && extension.size() <= 16;
  for (char c : extension.substr(std::min<size_t>(1, extension.size())))
    plain = plain && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
  return file + (plain ? std::string(extension) : std::string(".exe"));
}

namespace {

// One download in progress: the private temporary file and what arrived.
struct Download {
  CURL* easy = nullptr;
  platform::UniqueFd fd;
  std::string temporaryPath;
  platform::Sha256 hash;
  int64_t expectedSize = -1;
  int64_t total = -1;  // -1 until known
  int64_t done = 0;
  int64_t unsizedLimit = kMaxUnsizedDownload;  // bounds every download the check gave no size
  bool headChecked = false;
  std::string failure;  // why it stopped; empty while all is well
  const DownloadProgressCallback* callback = nullptr;
  CUpdateInfoListItemUI* row = nullptr;
};

bool IsSuccessStatus(long status) { return status >= 200 && status <= 299; }

// The reply's status and size are known once its first body bytes arrive.
bool CheckReplyHead(Download& d) {
  d.headChecked = true;
  long status = 0;
  curl_easy_getinfo(d.easy, CURLINFO_RESPONSE_CODE, &status);
  if (!IsSuccessStatus(status)) {
    d.failure = "status " + std::to_string(status);
    return false;
  }
  curl_off_t length = -1;
  curl_easy_getinfo(d.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  // Without a size from the check the bound holds whatever the server says.
  if (d.expectedSize < 0 && length > d.unsizedLimit) {
    d.failure = "Content-Length " + std::to_string(length) + " over the " +
                std::to_string(d.unsizedLimit) + " bytes allowed without a size from the check";
    return false;
  }
  if (length >= 0 && d.expectedSize >= 0 && length != d.expectedSize) {
    d.failure = "Content-Length " + std::to_string(length) + " differs from the announced size " +
                std::to_string(d.expectedSize);
    return false;
  }
  d.total = length >= 0 ? length : d.expectedSize;
  return true;
}

bool WriteAll(int fd, const char* data, size_t size, std::string& failure) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      failure = std::string("cannot write: ") + strerror(errno);
      return false;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

size_t StoreBlock(char* data, size_t size, size_t count, void* context) {
  auto& d = *static_cast<Download*>(context);
  const size_t n = size * count;
  if (!d.headChecked && !CheckReplyHead(d)) return CURL_WRITEFUNC_ERROR;
  if (d.total >= 0 && d.done + static_cast<int64_t>(n) > d.total) {
    d.failure = "more bytes than the " + std::to_string(d.total) + " announced";
    return CURL_WRITEFUNC_ERROR;
  }
  if (d.expectedSize < 0 && d.done + static_cast<int64_t>(n) > d.unsizedLimit) {
    d.failure = "no size from the check and more than " + std::to_string(d.unsizedLimit) + " bytes";
    return CURL_WRITEFUNC_ERROR;
  }
  if (!WriteAll(d.fd.get(), data, n, d.failure)) return CURL_WRITEFUNC_ERROR;
  d.hash.Add(std::string_view(data, n));
  d.done += static_cast<int64_t>(n);
  // The last block is reported only once the file is checked and in place.
  if (d.total > 0 && d.done < d.total && *d.callback) {
    (*d.callback)(static_cast<double>(d.total), static_cast<double>(d.done), d.row);
  }
  return n;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

// After the transfer: everything that must hold before the file takes its name.
bool FinishDownload(Download& d, const std::string& localPath, const std::string& sha256) {
  if (!d.headChecked && !CheckReplyHead(d)) return false;
  if (d.done == 0) {
    d.failure = "empty reply";
    return false;
  }
  if (d.total >= 0 && d.done != d.total) {
    d.failure = std::to_string(d.done) + " of " + std::to_string(d.total) + " bytes arrived";
    return false;
  }
  if (!sha256.empty() && LowerCase(sha256) != d.hash.HexDigest()) {
    d.failure = "SHA-256 differs from the announced one";
    return false;
  }
  if (::fsync(d.fd.get()) != 0) {
    d.failure = std::string("cannot flush: ") + strerror(errno);
    return false;
  }
  if (const int error = d.fd.close(); error != 0) {
    d.failure = std::string("cannot close: ") + strerror(error);
    return false;
  }
  if (::rename(d.temporaryPath.c_str(), localPath.c_str()) != 0) {
    d.failure = std::string("cannot rename: ") + strerror(errno);
    return false;
  }
  d.temporaryPath.clear();
  platform::FlushFolder(FolderOf(localPath));
  return true;
}

}  // namespace

void CHttpClient::DownloadFile(const std::string& url, const std::string& localPath,
                               const DownloadProgressCallback& callback, CUpdateInfoListItemUI* row,
                               int64_t expectedSize, const std::string& sha256) {
  Download d;
  d.expectedSize = expectedSize;
  d.callback = &callback;
  d.row = row;
  char errorBuffer[CURL_ERROR_SIZE] = "";

  auto fail = [&] {
    d.fd.reset();
    if (!d.temporaryPath.empty()) ::unlink(d.temporaryPath.c_str());
    DebugOutput("download failed: " + url + ": " + d.failure + "\n");
    if (callback) callback(0, static_cast<double>(d.done), row);
  };

  if (!IsHttps(url)) {
    d.failure = "not an https address";
    return fail();
  }
  if (!sha256.empty() && !platform::IsSha256Text(sha256)) {
    d.failure = "malformed SHA-256";
    return fail();
  }
  if (localPath.empty() || localPath[0] != '/' || localPath.back() == '/') {
    d.failure = "no file path";
    return fail();
  }
  const std::string folder = FolderOf(localPath);
  if (!platform::IsPrivateFolder(folder)) {
    d.failure = "folder refused: " + folder;
    return fail();
  }
  // Never an inherited writer: a child holding it would make the file unrunnable.
  std::string pattern = folder + "/.download-XXXXXX";
  d.fd.reset(::mkostemp(pattern.data(), O_CLOEXEC));
  if (!d.fd.valid()) {
    d.failure = std::string("cannot create a file in ") + folder + ": " + strerror(errno);
    return fail();
  }
  d.temporaryPath = pattern;

  Init();
  if (auto seam = GetHttpTestSeam()) d.unsizedLimit = seam->unsizedDownloadLimit;
  const int stallMs = std::max({sendTimeoutMs_, receiveTimeoutMs_, 1});
  CurlEasy easy =
      MakeCurlEasy({userAgent_, connectTimeoutMs_, std::max(1, (stallMs + 999) / 1000), "https"}, errorBuffer);
  if (!easy) {
    d.failure = "no curl handle";
    return fail();
  }
  d.easy = easy.get();
  curl_easy_setopt(d.easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(d.easy, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(d.easy, CURLOPT_WRITEFUNCTION, StoreBlock);
  curl_easy_setopt(d.easy, CURLOPT_WRITEDATA, &d);

  const CurlOutcome outcome = RunCurlTransfer(d.easy, stop_, stallMs);
  if (outcome.stopped) {
    d.failure = "stopped";
    return fail();
  }
  if (outcome.code != CURLE_OK) {
    if (d.failure.empty()) d.failure = CurlErrorText(outcome.code, errorBuffer);
    lastError_ = kHttpErrorCurlBase + outcome.code;
    return fail();
  }
  if (!FinishDownload(d, localPath, sha256)) return fail();
  const double total = static_cast<double>(d.total >= 0 ? d.total : d.done);
  if (callback) callback(total, static_cast<double>(d.done), row);
}

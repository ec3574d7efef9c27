#pragma once

#include <curl/curl.h>

#include <memory>
#include <string>

namespace platform {
class Event;
}

struct CurlEasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;

struct CurlSettings {
  std::string userAgent;
  int connectTimeoutMs = 0;
  int stallSeconds = 0;        // less than 1 byte/s for this long ends a transfer
  const char* protocols = "";  // curl's protocol list, such as "https"
};

// A handle with what every request of the update service shares: certificate
// and host-name checks against the system store (or the test seam's CA), no
// signals, the environment's proxy, redirects to https only (at most 5).
// Null, traced, when curl cannot make one.
CurlEasy MakeCurlEasy(const CurlSettings& settings, char* errorBuffer);

struct CurlOutcome {
  CURLcode code = CURLE_OK;
  bool stopped = false;  // the stop event ended it
  bool sent = false;     // the request reached the server (connection and TLS made)
};

// Runs the transfer on a multi handle, waking on the stop event's descriptor
// beside curl's own sockets. Once connected, a transfer that moves no byte
// for stallMs ends with CURLE_OPERATION_TIMEDOUT.
CurlOutcome RunCurlTransfer(CURL* easy, platform::Event* stop, int stallMs);

// A short text for trace lines: curl's error buffer, else its code's text.
std::string CurlErrorText(CURLcode code, const char* errorBuffer);

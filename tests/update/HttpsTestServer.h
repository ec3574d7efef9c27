#pragma once

#include <json/value.h>

#include <map>
#include <optional>
#include <string>

#include "tests/platform/support/ChildProcess.h"

namespace updatetest {

// The loopback HTTPS server of https_server.py, one per test program.
class HttpsTestServer {
 public:
  static HttpsTestServer& Get();

  int Port(const std::string& listener) const { return ports_.at(listener); }
  // "https://localhost:<port of listener>" followed by the path.
  std::string Url(const std::string& path, const std::string& listener = "good") const;
  std::string CaFile() const;

  // Sets what a path answers (see the script for the fields); logged
  // requests not read yet are dropped.
  void Route(const Json::Value& route);
  // The next request line the server logged, or null when none came.
  Json::Value NextRequest(int timeoutMs = 3000);
  // Forgets logged requests still unread.
  void Drain();

 private:
  HttpsTestServer();
  testsupport::ChildProcess process_;
  std::map<std::string, int> ports_;
};

// The header's values in the logged request, in order.
std::vector<std::string> HeaderValues(const Json::Value& request, const std::string& name);
std::string BodyOf(const Json::Value& request);

}  // namespace updatetest

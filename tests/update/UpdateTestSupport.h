#pragma once

#include <gtest/gtest.h>

#include "tests/update/HttpsTestServer.h"
#include "update/HttpTestSeam.h"

namespace updatetest {

// Trusts the test CA only, with time-outs short enough for stalled servers.
class HttpsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server().Drain();
    HttpTestSeam seam;
    seam.caFile = server().CaFile();
    seam.apiBase = server().Url("/api/");
    seam.connectMs = 2000;
    seam.sendMs = 1000;
    seam.receiveMs = 1000;
    SetHttpTestSeam(seam);
  }
  void TearDown() override { SetHttpTestSeam(std::nullopt); }

  static HttpsTestServer& server() { return HttpsTestServer::Get(); }
  static Json::Value Route(const std::string& path, int status = 200,
                           const std::string& body = "hello") {
    Json::Value route;
    route["path"] = path;
    route["status"] = status;
    route["body"] = body;
    return route;
  }
};

}  // namespace updatetest

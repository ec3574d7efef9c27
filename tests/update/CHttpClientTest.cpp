#include "update/CHttpClient.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "platform/sync/Event.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TraceCapture.h"
#include "tests/update/UpdateTestSupport.h"

namespace {

using testsupport::ScopedEnv;
using updatetest::BodyOf;
using updatetest::HeaderValues;

constexpr char kBody[] = "app_key=K&version=5";  // sent with its zero byte

class CHttpClientTest : public updatetest::HttpsTest {
 protected:
  void SetUp() override {
    HttpsTest::SetUp();
    client_.Init();  // takes the seam's time-outs
  }
  // A reply buffer filled with a pattern, so untouched bytes show.
  std::vector<char> Buffer(size_t size = kUpdateReplyCapacity, char fill = '#') {
    return std::vector<char>(size, fill);
  }
  int Post(const std::string& url, std::vector<char>& reply, std::string_view verb = "POST") {
    return client_.SendRequest(verb, url, kBody, sizeof kBody, reply);
  }
  static std::string Start(const std::vector<char>& reply, size_t n) {
    return std::string(reply.data(), n);
  }
  static bool All(const std::vector<char>& reply, char c, size_t from = 0) {
    for (size_t i = from; i < reply.size(); ++i)
      if (reply[i] != c) return false;
    return true;
  }

  CHttpClient client_;
};

TEST_F(CHttpClientTest, WireOfAPost) {
  auto reply = Buffer();
  ASSERT_EQ(Post(server().Url("/wire"), reply, "post"), 5);
  EXPECT_EQ(Start(reply, 5), "hello");
  EXPECT_TRUE(All(reply, '#', 5));  // no terminating zero is written over the caller's bytes

  const Json::Value request = server().NextRequest();
  EXPECT_EQ(request["method"].asString(), "POST");
  EXPECT_EQ(request["path"].asString(), "/wire");
  EXPECT_EQ(BodyOf(request), std::string(kBody, sizeof kBody));  // ends in the zero byte
  EXPECT_EQ(HeaderValues(request, "Content-Length"),
            std::vector<std::string>{std::to_string(sizeof kBody)});
  EXPECT_EQ(HeaderValues(request, "Content-Type"),
            std::vector<std::string>{"application/x-www-form-urlencoded"});
  EXPECT_EQ(HeaderValues(request, "Accept"),
            std::vector<std::string>{"application/prs.Ovrin.v1+json"});
  EXPECT_EQ(HeaderValues(request, "User-Agent"), std::vector<std::string>{"WinHTTP Client/1.0"});
  EXPECT_TRUE(HeaderValues(request, "Expect").empty());
}

TEST_F(CHttpClientTest, GetWithoutABodyAnnouncesNone) {
  auto reply = Buffer();
  ASSERT_EQ(client_.SendRequest("get", server().Url("/get"), nullptr, 0, reply), 5);
  const Json::Value request = server().NextRequest();
  EXPECT_EQ(request["method"].asString(), "GET");
  EXPECT_TRUE(HeaderValues(request, "Content-Length").empty());
  EXPECT_EQ(BodyOf(request), "");
}

TEST_F(CHttpClientTest, EarlyFailuresSendNothingAndLeaveTheBuffer) {
  struct Case {
    const char* name;
    std::string verb;
    std::string url;
    uint32_t error;
  };
  const Case cases[] = {
      {"verb PUT", "PUT", server().Url("/early"), kHttpErrorBadVerb},
      {"verb empty", "", server().Url("/early"), kHttpErrorBadVerb},
      {"empty URL", "POST", "", kHttpErrorEmptyUrl},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto reply = Buffer(64);
    EXPECT_EQ(Post(c.url, reply, c.verb), -1);
    EXPECT_EQ(client_.GetLastError(), c.error);
    EXPECT_TRUE(All(reply, '#'));
  }
  EXPECT_TRUE(server().NextRequest(200).isNull());
}

TEST_F(CHttpClientTest, RepliesAndTheBufferBound) {
  struct Case {
    const char* name;
    int status;
    int size;       // reply body bytes
    int result;     // what SendRequest gives
    uint32_t error; // last error after it (0: none set)
  };
  const int fits = static_cast<int>(kUpdateReplyCapacity) - 1;
  const Case cases[] = {
      {"404 body is delivered", 404, 9, 9, 0},
      {"500 body is delivered", 500, 3, 3, 0},
      {"capacity - 1 fits", 200, fits, fits, 0},
      {"capacity does not", 200, fits + 1, 0, kHttpErrorReplyTooLarge},
      {"far over capacity", 200, 300000, 0, kHttpErrorReplyTooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Json::Value route = Route("/reply", c.status, "x");
    route["size"] = c.size;
    server().Route(route);
    auto reply = Buffer(kUpdateReplyCapacity, '\0');
    testsupport::TraceCapture trace;
    client_.Init();
    EXPECT_EQ(Post(server().Url("/reply"), reply), c.result);
    EXPECT_EQ(client_.GetLastError(), c.error);
    if (c.result > 0) {
      EXPECT_EQ(Start(reply, c.result), std::string(c.result, 'x'));
      EXPECT_TRUE(All(reply, '\0', c.result));
    } else {
      EXPECT_TRUE(All(reply, '\0'));  // what arrived before the bound is zeroed again
      EXPECT_TRUE(trace.Contains("reply longer than 102400 bytes"));
    }
    server().Drain();
  }
}

int ClosedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

TEST_F(CHttpClientTest, NotSentLeavesTheMarker) {
  struct Case {
    const char* name;
    std::string url;
    const char* traced;
  };
  const Case cases[] = {
      {"unknown CA", server().Url("/c", "unknownca"), "SSL peer certificate or SSH remote key"},
      {"wrong host name", server().Url("/c", "wronghost"), "SSL peer certificate or SSH remote key"},
      {"expired", server().Url("/c", "expired"), "SSL peer certificate or SSH remote key"},
      {"refused connection", "https://127.0.0.1:" + std::to_string(ClosedPort()) + "/c",
       "Couldn't connect"},
      {"TLS handshake stalls", server().Url("/c", "stall"), "Timeout was reached"},
      {"no such scheme", "ftp://localhost/c", "Unsupported protocol"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto reply = Buffer(64, '\0');
    testsupport::TraceCapture trace;
    EXPECT_EQ(Post(c.url, reply), 0);
    EXPECT_EQ(std::string(reply.data()), "NO_LINK_SERVER");
    EXPECT_GT(client_.GetLastError(), kHttpErrorCurlBase);
    EXPECT_EQ(trace.Count("http: not sent"), 1u);
    EXPECT_TRUE(trace.Contains(c.traced)) << trace.records().front();
  }
  EXPECT_TRUE(server().NextRequest(200).isNull());
}

TEST_F(CHttpClientTest, FailuresAfterSendingLeaveTheBufferAsItWas) {
  Json::Value stall = Route("/stall");
  stall["stall"] = true;
  server().Route(stall);
  Json::Value cut = Route("/cut", 200, "y");
  cut["size"] = 3000;
  cut["send"] = 2048;
  cut["then"] = "close";
  server().Route(cut);
  struct Case {
    const char* name;
    const char* path;
    char fill;  // the buffer before; afterwards the same
  };
  for (const Case& c : {Case{"stall after the request", "/stall", '#'},
                        Case{"body cut mid-way", "/cut", '\0'}}) {
    SCOPED_TRACE(c.name);
    auto reply = Buffer(kUpdateReplyCapacity, c.fill);
    testsupport::TraceCapture trace;
    EXPECT_EQ(Post(server().Url(c.path), reply), 0);
    EXPECT_TRUE(All(reply, c.fill));
    EXPECT_EQ(trace.Count("http: failed after sending"), 1u);
    EXPECT_EQ(server().NextRequest()["path"].asString(), c.path);
  }
}

TEST_F(CHttpClientTest, StopEventEndsATransferAtOnce) {
  HttpTestSeam seam = *GetHttpTestSeam();
  seam.receiveMs = seam.sendMs = 30000;
  SetHttpTestSeam(seam);
  Json::Value slow = Route("/slow", 200, "z");
  slow["size"] = 3000;
  slow["send"] = 100;
  slow["then"] = "stall";
  server().Route(slow);

  platform::Event stop(true);
  client_.SetStopEvent(&stop);
  client_.Init();
  auto reply = Buffer(kUpdateReplyCapacity, '\0');
  testsupport::TraceCapture trace;
  std::chrono::steady_clock::time_point setAt;
  std::thread stopper([&] {
    server().NextRequest();  // the request is in; the body is under way
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    setAt = std::chrono::steady_clock::now();
    stop.Set();
  });
  const int result = Post(server().Url("/slow"), reply);
  const auto returnedAt = std::chrono::steady_clock::now();
  stopper.join();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(client_.GetLastError(), kHttpErrorStopped);
  EXPECT_LT(returnedAt - setAt, std::chrono::milliseconds(100));
  EXPECT_TRUE(All(reply, '\0'));  // the 100 bytes that came are zeroed again
  EXPECT_TRUE(trace.Contains("http: transfer stopped"));
}

TEST_F(CHttpClientTest, ProxyOfTheEnvironment) {
  const std::string proxy = "http://127.0.0.1:" + std::to_string(server().Port("proxy"));
  ScopedEnv httpsProxy("https_proxy", proxy);
  {
    SCOPED_TRACE("through the proxy");
    auto reply = Buffer();
    EXPECT_EQ(Post(server().Url("/proxied"), reply), 5);
    EXPECT_EQ(server().NextRequest()["connect"].asString(),
              "localhost:" + std::to_string(server().Port("good")));
    EXPECT_EQ(server().NextRequest()["path"].asString(), "/proxied");
  }
  {
    SCOPED_TRACE("a bad certificate through the proxy");
    auto reply = Buffer(64, '\0');
    EXPECT_EQ(Post(server().Url("/proxied", "wronghost"), reply), 0);
    EXPECT_EQ(std::string(reply.data()), "NO_LINK_SERVER");
    EXPECT_TRUE(server().NextRequest().isMember("connect"));
    EXPECT_TRUE(server().NextRequest(200).isNull());
  }
  {
    SCOPED_TRACE("no_proxy names the host");
    ScopedEnv noProxy("no_proxy", "localhost");
    auto reply = Buffer();
    EXPECT_EQ(Post(server().Url("/direct"), reply), 5);
    const Json::Value request = server().NextRequest();
    EXPECT_FALSE(request.isMember("connect"));
    EXPECT_EQ(request["path"].asString(), "/direct");
  }
}

}  // namespace

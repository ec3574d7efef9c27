#include "update/CHttpClient.h"

#include <algorithm>
#include <cstring>

#include "platform/trace/DebugOutput.h"
#include "update/CurlTransfer.h"
#include "update/HttpTestSeam.h"

namespace {

constexpr char kUserAgent[] = "WinHTTP Client/1.0";

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

// Collects the reply body, refusing what would not leave a zero byte after it.
struct ReplySink {
  std::span<char> buffer;
  size_t stored = 0;
  bool overflow = false;
};

size_t StoreReply(char* data, size_t size, size_t count, void* context) {
  auto* sink = static_cast<ReplySink*>(context);
  const size_t n = size * count;
  const size_t room = sink->buffer.empty() ? 0 : sink->buffer.size() - 1 - sink->stored;
  if (n > room) {
    sink->overflow = true;
    return CURL_WRITEFUNC_ERROR;
  }
  std::memcpy(sink->buffer.data() + sink->stored, data, n);
  sink->stored += n;
  return n;
}

void ForgetReply(ReplySink& sink) {
  std::fill_n(sink.buffer.data(), sink.stored, '\0');
  sink.stored = 0;
}

struct CurlHeaders {
  curl_slist* list = nullptr;
  ~CurlHeaders() { curl_slist_free_all(list); }
  void Add(const std::string& line) { list = curl_slist_append(list, line.c_str()); }
};

}  // namespace

CHttpClient::CHttpClient() { Init(); }

void CHttpClient::Init() {
  userAgent_ = kUserAgent;
  connectTimeoutMs_ = kHttpConnectTimeoutMs;
  sendTimeoutMs_ = kHttpSendTimeoutMs;
  receiveTimeoutMs_ = kHttpReceiveTimeoutMs;
  if (auto seam = GetHttpTestSeam()) {
    connectTimeoutMs_ = seam->connectMs;
    sendTimeoutMs_ = seam->sendMs;
    receiveTimeoutMs_ = seam->receiveMs;
  }
  lastError_ = 0;
}

int CHttpClient::SendRequest(std::string_view verb, const std::string& url, const char* body,
                             int length, std::span<char> reply) {
  if (url.empty()) {
    lastError_ = kHttpErrorEmptyUrl;
    return -1;
  }
  const bool get = SameIgnoringAsciiCase(verb, "GET");
  const bool post = !get && SameIgnoringAsciiCase(verb, "POST");
  length = std::max(length, 0);
  if ((!get && !post) || (body == nullptr && length > 0)) {
    lastError_ = kHttpErrorBadVerb;
    return -1;
  }

  char errorBuffer[CURL_ERROR_SIZE];
  const int stallMs = std::max({sendTimeoutMs_, receiveTimeoutMs_, 1});
  CurlEasy easy = MakeCurlEasy(
      {userAgent_, connectTimeoutMs_, std::max(1, (stallMs + 999) / 1000), "http,https"}, errorBuffer);
  if (!easy) {
    lastError_ = kHttpErrorCurlBase + CURLE_FAILED_INIT;
    return -1;
  }
  CURL* e = easy.get();
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  CurlHeaders headers;
  // No Content-Length of our own: curl gives the body's, and drops it when a
  // redirect turns the POST into a GET, which would otherwise wait for a body.
  headers.Add("Content-Type: application/x-www-form-urlencoded");
  headers.Add("Accept: application/prs.Ovrin.v1+json");
  headers.Add("Expect:");
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.list);
  if (post || length > 0) {
    // The size is given, so a zero byte inside the body is sent like any other.
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(length));
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, length > 0 ? body : "");
    if (get) curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "GET");
  } else {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  }
  ReplySink sink{reply};
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, StoreReply);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &sink);

  const CurlOutcome outcome = RunCurlTransfer(e, stop_, stallMs);
  if (outcome.stopped) {
    ForgetReply(sink);
    lastError_ = kHttpErrorStopped;
    return 0;
  }
  if (sink.overflow) {
    ForgetReply(sink);
    lastError_ = kHttpErrorReplyTooLarge;
    DebugOutput("http: reply longer than " + std::to_string(reply.size()) + " bytes: " + url +
                "\n");
    return 0;
  }
  if (outcome.code == CURLE_OK) return static_cast<int>(sink.stored);

  lastError_ = kHttpErrorCurlBase + outcome.code;
  ForgetReply(sink);
  DebugOutput(std::string("http: ") + (outcome.sent ? "failed after sending: " : "not sent: ") +
              url + ": " + CurlErrorText(outcome.code, errorBuffer) + "\n");
  if (!outcome.sent && !reply.empty()) {
    std::memcpy(reply.data(), kNoLinkServer, std::min(reply.size(), std::strlen(kNoLinkServer)));
  }
  return 0;
}

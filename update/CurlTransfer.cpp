#include "update/CurlTransfer.h"

#include <algorithm>
#include <chrono>

#include "platform/sync/Event.h"
#include "platform/trace/DebugOutput.h"
#include "update/HttpTestSeam.h"

namespace {

constexpr long kMaxRedirects = 5;
constexpr int kPollSliceMs = 1000;

// Before any thread of the program exists: curl's global set-up is not safe
// to run beside other threads.
const bool g_curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;

}  // namespace

CurlEasy MakeCurlEasy(const CurlSettings& settings, char* errorBuffer) {
  if (!g_curlReady) {
    DebugOutput("http: curl could not be initialised\n");
    return nullptr;
  }
  CurlEasy easy(curl_easy_init());
  if (!easy) {
    DebugOutput("http: no curl handle\n");
    return nullptr;
  }
  CURL* e = easy.get();
  errorBuffer[0] = '\0';
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  // Cleanup must not wait for a name resolution still running in its thread.
  curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
  curl_easy_setopt(e, CURLOPT_USERAGENT, settings.userAgent.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, settings.protocols);
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connectTimeoutMs));
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(settings.stallSeconds));
  if (auto seam = GetHttpTestSeam(); seam && !seam->caFile.empty()) {
    curl_easy_setopt(e, CURLOPT_CAINFO, seam->caFile.c_str());
    curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);
  }
  return easy;
}

namespace {

// Bytes moved either way so far; a change restarts the stall clock.
curl_off_t BytesMoved(CURL* easy) {
  curl_off_t down = 0;
  curl_off_t up = 0;
  curl_easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &down);
  curl_easy_getinfo(easy, CURLINFO_SIZE_UPLOAD_T, &up);
  return down + up;
}

bool Connected(CURL* easy) {
  curl_off_t pretransfer = 0;
  curl_easy_getinfo(easy, CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
  return pretransfer > 0;
}

}  // namespace

CurlOutcome RunCurlTransfer(CURL* easy, platform::Event* stop, int stallMs) {
  using Clock = std::chrono::steady_clock;
  CurlOutcome outcome;
  curl_off_t moved = -1;
  Clock::time_point lastMove = Clock::now();
  CURLM* multi = curl_multi_init();
  if (multi == nullptr) {
    outcome.code = CURLE_OUT_OF_MEMORY;
    return outcome;
  }
  curl_multi_add_handle(multi, easy);
  bool finished = false;
  while (!finished) {
    if (stop != nullptr && stop->IsSet()) {
      outcome.stopped = true;
      break;
    }
    int running = 0;
    CURLMcode result = curl_multi_perform(multi, &running);
    if (result == CURLM_OK && running == 0) break;
    // curl's low-speed limit averages over several seconds; a connection that
    // moved nothing for the whole stall time ends at that time.
    const Clock::time_point now = Clock::now();
    if (const curl_off_t bytes = BytesMoved(easy); bytes != moved || !Connected(easy)) {
      moved = bytes;
      lastMove = now;
    } else if (now - lastMove >= std::chrono::milliseconds(stallMs)) {
      outcome.code = CURLE_OPERATION_TIMEDOUT;
      DebugOutput("http: nothing moved for " + std::to_string(stallMs) + " ms\n");
      break;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        lastMove + std::chrono::milliseconds(stallMs) - now);
    const int sliceMs = static_cast<int>(std::clamp<int64_t>(left.count(), 1, kPollSliceMs));
    if (result == CURLM_OK) {
      curl_waitfd stopWait{};
      stopWait.fd = stop != nullptr ? stop->fd() : -1;
      stopWait.events = CURL_WAIT_POLLIN;
      result = curl_multi_poll(multi, stop != nullptr ? &stopWait : nullptr, stop != nullptr ? 1 : 0,
                               sliceMs, nullptr);
    }
    if (result != CURLM_OK) {
      DebugOutput(std::string("http: transfer loop failed: ") + curl_multi_strerror(result) + "\n");
      outcome.code = CURLE_RECV_ERROR;
      finished = true;
    }
  }
  if (!outcome.stopped && outcome.code == CURLE_OK) {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
        outcome.code = message->data.result;
    }
  }
  curl_off_t pretransfer = 0;
  curl_easy_getinfo(easy, CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
  outcome.sent = pretransfer > 0;
  curl_multi_remove_handle(multi, easy);
  curl_multi_cleanup(multi);
  if (outcome.stopped) DebugOutput("http: transfer stopped\n");
  return outcome;
}

std::string CurlErrorText(CURLcode code, const char* errorBuffer) {
  std::string text = curl_easy_strerror(code);
  if (errorBuffer != nullptr && errorBuffer[0] != '\0') {
    text += ": ";
    text += errorBuffer;
  }
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

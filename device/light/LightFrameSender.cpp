#include "device/light/LightFrameSender.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "device/CHidTransport.h"
#include "platform/clock/Clock.h"
#include "platform/trace/DebugOutput.h"

namespace {

constexpr uint32_t kStopBoundMs = 1000;

}  // namespace

LightFrameSender::LightFrameSender(CHidTransport& transport)
    : LightFrameSender([&transport](const uint8_t* bytes, uint32_t length) {
        return transport.StreamLightFrame(bytes, length);
      }) {}

LightFrameSender::LightFrameSender(SendFrame send) : send_(std::move(send)) {
  thread_.Start("light frames", [this] { Run(thread_.StopEvent()); });
}

LightFrameSender::~LightFrameSender() {
  thread_.RequestStop();
  thread_.JoinFor(kStopBoundMs);
}

bool LightFrameSender::Offer(const uint8_t* bytes, size_t length) {
  if (platform::CurrentClock().NowMs() < retryAfterMs_.load()) return false;
  {
    std::lock_guard lock(lock_);
    pendingLength_ = std::min(length, kMaxFrame);
    std::memcpy(pending_.data(), bytes, pendingLength_);
    hasPending_ = true;
  }
  ready_.Set();
  return true;
}

void LightFrameSender::Run(platform::Event& stop) {
  std::array<uint8_t, kMaxFrame> frame{};
  for (;;) {
    if (platform::Event::WaitAny({&stop, &ready_}) == 0) return;
    size_t length = 0;
    {
      std::lock_guard lock(lock_);
      if (!hasPending_) continue;
      length = pendingLength_;
      std::memcpy(frame.data(), pending_.data(), length);
      hasPending_ = false;
    }
    const int result = send_(frame.data(), static_cast<uint32_t>(length));
    if (result != 1) {
      retryAfterMs_.store(platform::CurrentClock().NowMs() + kRetryPauseMs);
      if (!failing_) {
        DebugOutput("light frame not sent (" + std::to_string(result) + "), next try in 200 ms\n");
      }
      failures_.fetch_add(1);  // after the trace, so a caller seeing it sees the trace
    }
    failing_ = result != 1;
    attempts_.fetch_add(1);
  }
}

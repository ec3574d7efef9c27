#pragma once

// Loopback capture against the fake sound server on the fake clock: the
// fixture installs both, steps the capture thread tick by tick and serves its
// notices meanwhile.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "music/LoopbackCapture.h"
#include "platform/audio/FakeLoopbackSource.h"
#include "platform/message/MessageLoop.h"
#include "tests/support/FakeClockScope.h"
#include "tests/support/TraceCapture.h"

namespace capturetest {

using Step = platform::audio::FakeLoopbackSource::Step;

inline platform::audio::Endpoint Sink(const std::string& name, uint32_t rate = 48000,
                                      uint16_t channels = 2) {
  return {name, name + ".monitor", rate, channels};
}

// A packet of `values` 16-bit samples, all `level`.
inline std::vector<uint8_t> Packet(size_t values, int16_t level = 1000) {
  std::vector<int16_t> samples(values, level);
  const auto* bytes = reinterpret_cast<const uint8_t*>(samples.data());
  return {bytes, bytes + samples.size() * sizeof(int16_t)};
}

// Serves the UI thread until `done` holds; false after a generous bound.
inline bool ServeUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    platform::ProcessPendingMessages();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  platform::ProcessPendingMessages();
  return true;
}

class CaptureFixture : public testing::Test {
 protected:
  void SetUp() override {
    previous_ = platform::audio::SetCurrentLoopbackSource(&source);
    source.SetDefault(Sink("Speakers"));
  }
  void TearDown() override { platform::audio::SetCurrentLoopbackSource(previous_); }

  // One tick of the capture thread: the clock moves 5 ms and the thread has
  // polled the stream once more, or sleeps through the silence.
  bool Tick() {
    const int polls = source.Count(Step::kPacketSize) + 1;
    clock.AdvanceWithoutDispatch(CLoopbackCaptureImpl::kTickMs);
    return ServeUntil(
        [&] { return source.Count(Step::kPacketSize) >= polls || source.Sleeping(); });
  }
  bool Ticks(int count) {
    for (int i = 0; i < count; ++i)
      if (!Tick()) return false;
    return true;
  }

  testsupport::FakeClockScope clock;
  platform::audio::FakeLoopbackSource source;
  testsupport::TraceCapture trace;

 private:
  platform::audio::LoopbackSource* previous_ = nullptr;
};

}  // namespace capturetest

#pragma once

#include <cstdint>

#include "platform/audio/LoopbackSource.h"

namespace platform::audio {

// Loopback capture from a PulseAudio server (PipeWire's Pulse server too):
// the default sink's monitor, recorded by name so that a removed sink ends
// the recording instead of moving it elsewhere (a microphone). Each session
// runs its own Pulse loop on its thread; every wait for the server (the
// connection, each query, the stream's start) is bounded and, in a session,
// also ends when its stop event is set. A server is never started.
class PulseLoopbackSource final : public LoopbackSource {
 public:
  static constexpr uint32_t kWaitMilliseconds = 2000;
  // The period the stream's fragments follow.
  static constexpr uint32_t kPeriodMilliseconds = 10;
  // How many periods the server keeps for a recording that is not read:
  // 200 ms, so a capture thread held up by a busy UI thread loses no sound
  // (a lost piece splices the spectrum's window and flashes every band).
  static constexpr uint32_t kBufferedPeriods = 20;

  explicit PulseLoopbackSource(uint32_t waitMs = kWaitMilliseconds) : waitMs_(waitMs) {}

  Result<Endpoint> DefaultEndpoint() override;
  Result<std::unique_ptr<LoopbackSession>> Open(const Endpoint& endpoint, Event& stop) override;

 private:
  const uint32_t waitMs_;
};

}  // namespace platform::audio

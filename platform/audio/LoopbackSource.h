#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/WaveFormat.h"
#include "platform/result/Result.h"
#include "platform/sync/Event.h"

namespace platform::audio {

// What is played: the default sink, the source that records its output (its
// monitor) and the sink's sample rate and channel count.
struct Endpoint {
  std::string name;
  std::string monitor;
  uint32_t rate = 0;
  uint16_t channels = 0;
};

// Names of endpoints compare without case.
bool SameEndpointName(const std::string& a, const std::string& b);

// One capture run's connection to the sound server. It belongs to the thread
// that opened it and is used only there. Every call that waits for the server
// waits at most the source's bound and ends early when `stop` is set.
class LoopbackSession {
 public:
  virtual ~LoopbackSession() = default;

  // Opens the recording of the endpoint's monitor in this format (16-bit
  // PCM; the server converts from the sink's own format), paused.
  virtual Result<void> Record(const WAVEFORMATEX& format) = 0;
  // Lets the recording run.
  virtual Result<void> Start() = 0;
  // Pauses the recording.
  virtual void Stop() = 0;

  // Bytes of the next packet, 0 when none is ready. Packets that carry
  // nothing (a hole, or only zeros: a monitor's silence) are dropped here and
  // count as none. Fails when the recording is gone (its sink was removed,
  // the server went away).
  virtual Result<size_t> NextPacketSize() = 0;
  // The packet that NextPacketSize measured, valid until ReleaseBuffer; no
  // data and 0 bytes when none is ready.
  virtual Result<void> GetBuffer(const uint8_t** data, size_t* bytes) = 0;
  virtual void ReleaseBuffer() = 0;

  // Sleeps until a packet with sound is ready, the recording changed state
  // (ended, failed), the stop is set or the current clock reaches untilMs;
  // packets of silence that come meanwhile are dropped. A caller then asks
  // NextPacketSize as usual. Lets a silent recording cost no wake-ups.
  virtual void WaitForSound(uint64_t untilMs) = 0;

  // The name of the sink that is the default now.
  virtual Result<std::string> DefaultSinkName() = 0;
};

// The sound server as loopback capture sees it. Callable from any thread.
class LoopbackSource {
 public:
  virtual ~LoopbackSource() = default;

  // The default sink, asked of the server now (waits at most the bound).
  virtual Result<Endpoint> DefaultEndpoint() = 0;
  // A connection of the calling thread for one capture run; `stop` ends its
  // waits early and must outlive it.
  virtual Result<std::unique_ptr<LoopbackSession>> Open(const Endpoint& endpoint,
                                                        Event& stop) = 0;
};

// The source in use: the PulseAudio server (PipeWire's too) unless a test
// installed another.
LoopbackSource& CurrentLoopbackSource();
// Installs a source (nullptr: back to the sound server) and returns the
// previous one.
LoopbackSource* SetCurrentLoopbackSource(LoopbackSource* source);

}  // namespace platform::audio

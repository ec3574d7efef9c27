#include "platform/audio/PulseLoopbackSource.h"

#include <poll.h>
#include <pulse/pulseaudio.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include "platform/audio/PulseContext.h"
#include "platform/clock/Clock.h"

namespace platform::audio {
namespace {

using SteadyClock = std::chrono::steady_clock;

// A Pulse loop and context on the calling thread. Waits poll the stop event's
// descriptor beside the loop's own, so a stop ends them at once.
class PulseConnection {
 public:
  PulseConnection(uint32_t waitMs, Event* stop) : waitMs_(waitMs), stop_(stop) {
    loop_ = pa_mainloop_new();
    if (loop_ != nullptr) pa_mainloop_set_poll_func(loop_, &PulseConnection::Poll, this);
  }
  ~PulseConnection() {
    if (context_ != nullptr) {
      pa_context_disconnect(context_);
      pa_context_unref(context_);
    }
    if (loop_ != nullptr) pa_mainloop_free(loop_);
  }
  PulseConnection(const PulseConnection&) = delete;
  PulseConnection& operator=(const PulseConnection&) = delete;

  pa_context* context() const { return context_; }

  Result<void> Connect() {
    if (loop_ == nullptr) return Fail("no Pulse loop");
    context_ = ConnectPulseContext(pa_mainloop_get_api(loop_));
    if (context_ == nullptr) return Fail("no sound server (the connection could not start)");
    Result<void> waited = WaitFor([this] {
      const pa_context_state_t state = pa_context_get_state(context_);
      return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
    });
    if (!waited) return Fail("no sound server (" + waited.error().message + ")");
    if (pa_context_get_state(context_) != PA_CONTEXT_READY)
      return Fail(std::string("no sound server (") + pa_strerror(pa_context_errno(context_)) + ")");
    return {};
  }

  bool Ready() const {
    return context_ != nullptr && pa_context_get_state(context_) == PA_CONTEXT_READY;
  }

  // Runs the loop until `done` holds, the bound passes or the stop is set.
  Result<void> WaitFor(const std::function<bool()>& done) {
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(waitMs_);
    while (!done()) {
      if (stop_ != nullptr && stop_->IsSet()) return Fail("stopped");
      const auto now = SteadyClock::now();
      if (now >= deadline) return Fail("the sound server did not answer in time");
      const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - now);
      if (pa_mainloop_prepare(loop_, static_cast<int>(left.count())) < 0 ||
          pa_mainloop_poll(loop_) < 0 || pa_mainloop_dispatch(loop_) < 0) {
        return Fail("the Pulse loop failed");
      }
    }
    return {};
  }

  // Runs an operation to its end; a late one is cancelled, so its callback
  // never sees the caller's answer again.
  Result<void> Run(pa_operation* operation) {
    if (operation == nullptr) return Fail(pa_strerror(pa_context_errno(context_)));
    Result<void> waited =
        WaitFor([operation] { return pa_operation_get_state(operation) != PA_OPERATION_RUNNING; });
    if (pa_operation_get_state(operation) == PA_OPERATION_RUNNING) pa_operation_cancel(operation);
    pa_operation_unref(operation);
    return waited;
  }

  // Waits for the server at most timeoutMs (or the stop) and dispatches what
  // came.
  bool PollOnce(uint32_t timeoutMs) {
    const int timeoutUs = static_cast<int>(std::min<uint32_t>(timeoutMs, 1000) * 1000);
    return pa_mainloop_prepare(loop_, timeoutUs) >= 0 && pa_mainloop_poll(loop_) >= 0 &&
           pa_mainloop_dispatch(loop_) >= 0;
  }

  bool Stopped() const { return stop_ != nullptr && stop_->IsSet(); }

  // Dispatches what is ready now, without waiting.
  bool Pump() {
    for (int round = 0; round < 16; ++round) {
      if (pa_mainloop_prepare(loop_, 0) < 0 || pa_mainloop_poll(loop_) < 0) return false;
      const int dispatched = pa_mainloop_dispatch(loop_);
      if (dispatched < 0) return false;
      if (dispatched == 0) break;
    }
    return true;
  }

 private:
  static int Poll(pollfd* fds, unsigned long count, int timeoutMs, void* data) {
    auto* self = static_cast<PulseConnection*>(data);
    if (self->stop_ == nullptr) return poll(fds, count, timeoutMs);
    self->fds_.assign(fds, fds + count);
    self->fds_.push_back(pollfd{self->stop_->fd(), POLLIN, 0});
    int ready = poll(self->fds_.data(), self->fds_.size(), timeoutMs);
    if (ready <= 0) return ready;
    for (unsigned long i = 0; i < count; ++i) fds[i].revents = self->fds_[i].revents;
    if (self->fds_.back().revents != 0) --ready;
    return ready;
  }

  const uint32_t waitMs_;
  Event* const stop_;
  pa_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  std::vector<pollfd> fds_;
};

struct ServerAnswer {
  bool found = false;
  std::string defaultSink;
};

struct SinkAnswer {
  bool found = false;
  Endpoint endpoint;
};

struct SourceAnswer {
  bool found = false;
  bool monitor = false;
};

void OnServerInfo(pa_context*, const pa_server_info* info, void* data) {
  auto* answer = static_cast<ServerAnswer*>(data);
  if (info == nullptr) return;
  answer->found = true;
  answer->defaultSink = info->default_sink_name != nullptr ? info->default_sink_name : "";
}

void OnSinkInfo(pa_context*, const pa_sink_info* info, int eol, void* data) {
  auto* answer = static_cast<SinkAnswer*>(data);
  if (eol != 0 || info == nullptr) return;
  answer->found = true;
  answer->endpoint.name = info->name != nullptr ? info->name : "";
  answer->endpoint.monitor = info->monitor_source_name != nullptr ? info->monitor_source_name : "";
  answer->endpoint.rate = info->sample_spec.rate;
  answer->endpoint.channels = info->sample_spec.channels;
}

void OnSourceInfo(pa_context*, const pa_source_info* info, int eol, void* data) {
  auto* answer = static_cast<SourceAnswer*>(data);
  if (eol != 0 || info == nullptr) return;
  answer->found = true;
  answer->monitor = info->monitor_of_sink != PA_INVALID_INDEX;
}

void OnSuccess(pa_stream*, int success, void* data) { *static_cast<int*>(data) = success ? 1 : 0; }

Result<std::string> QueryDefaultSink(PulseConnection& connection) {
  ServerAnswer answer;
  Result<void> ran =
      connection.Run(pa_context_get_server_info(connection.context(), OnServerInfo, &answer));
  if (!ran) return Fail("the server's default sink could not be asked: " + ran.error().message);
  if (!answer.found || answer.defaultSink.empty()) return Fail("the sound server has no default sink");
  return answer.defaultSink;
}

bool AllZero(const uint8_t* data, size_t bytes) {
  return std::all_of(data, data + bytes, [](uint8_t byte) { return byte == 0; });
}

class PulseLoopbackSession final : public LoopbackSession {
 public:
  PulseLoopbackSession(uint32_t waitMs, Event& stop, Endpoint endpoint)
      : connection_(waitMs, &stop), endpoint_(std::move(endpoint)) {}
  ~PulseLoopbackSession() override {
    if (stream_ != nullptr) {
      if (peeked_) pa_stream_drop(stream_);
      pa_stream_disconnect(stream_);
      pa_stream_unref(stream_);
    }
  }

  Result<void> Connect() { return connection_.Connect(); }

  Result<void> Record(const WAVEFORMATEX& format) override {
    const pa_sample_spec sampleFormat{PA_SAMPLE_S16NE, format.nSamplesPerSec,
                                   static_cast<uint8_t>(format.nChannels)};
    if (format.nChannels > PA_CHANNELS_MAX || !pa_sample_spec_valid(&sampleFormat))
      return Fail("the sink's format cannot be recorded");
    stream_ = pa_stream_new(connection_.context(), "music capture", &sampleFormat, nullptr);
    if (stream_ == nullptr) return Fail("no recording stream");
    const uint32_t period = static_cast<uint32_t>(
        pa_usec_to_bytes(PulseLoopbackSource::kPeriodMilliseconds * PA_USEC_PER_MSEC, &sampleFormat));
    pa_buffer_attr attributes{};
    attributes.maxlength = period * PulseLoopbackSource::kBufferedPeriods;
    attributes.fragsize = period;
    attributes.tlength = attributes.prebuf = attributes.minreq = static_cast<uint32_t>(-1);
    const auto flags = static_cast<pa_stream_flags_t>(
        PA_STREAM_START_CORKED | PA_STREAM_DONT_MOVE | PA_STREAM_DONT_INHIBIT_AUTO_SUSPEND |
        PA_STREAM_ADJUST_LATENCY);
    if (pa_stream_connect_record(stream_, endpoint_.monitor.c_str(), &attributes, flags) < 0)
      return Fail(std::string("the recording could not start: ") +
                  pa_strerror(pa_context_errno(connection_.context())));
    Result<void> waited = connection_.WaitFor([this] {
      const pa_stream_state_t state = pa_stream_get_state(stream_);
      return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
    });
    if (!waited) return waited;
    if (pa_stream_get_state(stream_) != PA_STREAM_READY)
      return Fail("the server refused to record " + endpoint_.monitor + ": " +
                  pa_strerror(pa_context_errno(connection_.context())));
    return {};
  }

  Result<void> Start() override { return Cork(false); }

  void Stop() override {
    if (stream_ != nullptr && pa_stream_get_state(stream_) == PA_STREAM_READY) (void)Cork(true);
  }

  Result<size_t> NextPacketSize() override {
    if (!connection_.Pump()) return Fail("the Pulse loop failed");
    if (!Recording()) return Fail("the recording ended");
    if (peeked_) return bytes_;
    const Result<Packet> packet = Peek();
    if (!packet) return Fail(packet.error().message);
    return *packet == Packet::kSound ? bytes_ : size_t{0};
  }

  void WaitForSound(uint64_t untilMs) override {
    Clock& clock = CurrentClock();
    for (;;) {
      // What is there decides first; a failure is left for NextPacketSize.
      if (peeked_ || !Recording()) return;
      const Result<Packet> packet = Peek();
      if (!packet || *packet == Packet::kSound) return;
      // Silence dropped: more may be queued already.
      if (*packet == Packet::kSilence) continue;
      const uint64_t now = clock.NowMs();
      if (connection_.Stopped() || now >= untilMs) return;
      if (!connection_.PollOnce(static_cast<uint32_t>(std::min<uint64_t>(untilMs - now, 1000))))
        return;
    }
  }

  Result<void> GetBuffer(const uint8_t** data, size_t* bytes) override {
    *data = peeked_ ? data_ : nullptr;
    *bytes = peeked_ ? bytes_ : 0;
    return {};
  }

  void ReleaseBuffer() override {
    if (!peeked_) return;
    pa_stream_drop(stream_);
    peeked_ = false;
    data_ = nullptr;
    bytes_ = 0;
  }

  Result<std::string> DefaultSinkName() override { return QueryDefaultSink(connection_); }

 private:
  bool Recording() const {
    return connection_.Ready() && stream_ != nullptr &&
           pa_stream_get_state(stream_) == PA_STREAM_READY;
  }

  enum class Packet { kNone, kSilence, kSound };

  // Holds the next packet when it carries sound; a hole or a monitor's
  // silence (nothing was played) is dropped.
  Result<Packet> Peek() {
    const size_t readable = pa_stream_readable_size(stream_);
    if (readable == static_cast<size_t>(-1)) return Fail("the recording cannot be read");
    if (readable == 0) return Packet::kNone;
    const void* data = nullptr;
    size_t bytes = 0;
    if (pa_stream_peek(stream_, &data, &bytes) < 0) return Fail("the recording cannot be read");
    if (bytes == 0) return Packet::kNone;
    if (data == nullptr || AllZero(static_cast<const uint8_t*>(data), bytes)) {
      pa_stream_drop(stream_);
      return Packet::kSilence;
    }
    peeked_ = true;
    data_ = static_cast<const uint8_t*>(data);
    bytes_ = bytes;
    return Packet::kSound;
  }

  Result<void> Cork(bool pause) {
    if (stream_ == nullptr) return Fail("no recording stream");
    int success = -1;
    Result<void> ran = connection_.Run(pa_stream_cork(stream_, pause ? 1 : 0, OnSuccess, &success));
    if (!ran) return ran;
    if (success != 1) return Fail(pause ? "the recording could not pause" : "the recording could not run");
    return {};
  }

  PulseConnection connection_;
  const Endpoint endpoint_;
  pa_stream* stream_ = nullptr;
  bool peeked_ = false;
  const uint8_t* data_ = nullptr;
  size_t bytes_ = 0;
};

}  // namespace

Result<Endpoint> PulseLoopbackSource::DefaultEndpoint() {
  PulseConnection connection(waitMs_, nullptr);
  if (Result<void> connected = connection.Connect(); !connected) return Fail(connected.error().message);
  Result<std::string> sink = QueryDefaultSink(connection);
  if (!sink) return Fail(sink.error().message);
  SinkAnswer found;
  Result<void> ran = connection.Run(
      pa_context_get_sink_info_by_name(connection.context(), sink->c_str(), OnSinkInfo, &found));
  if (!ran || !found.found) return Fail("the default sink " + *sink + " could not be asked about");
  SourceAnswer monitor;
  ran = connection.Run(pa_context_get_source_info_by_name(
      connection.context(), found.endpoint.monitor.c_str(), OnSourceInfo, &monitor));
  if (!ran || !monitor.found || !monitor.monitor)
    return Fail("the default sink " + *sink + " has no monitor source");
  return found.endpoint;
}

Result<std::unique_ptr<LoopbackSession>> PulseLoopbackSource::Open(const Endpoint& endpoint,
                                                                  Event& stop) {
  auto session = std::make_unique<PulseLoopbackSession>(waitMs_, stop, endpoint);
  if (Result<void> connected = session->Connect(); !connected) return Fail(connected.error().message);
  return std::unique_ptr<LoopbackSession>(std::move(session));
}

}  // namespace platform::audio

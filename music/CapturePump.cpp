#include "music/CapturePump.h"

#include <algorithm>
#include <string>

#include "music/PlaybackCaptureEvent.h"
#include "platform/message/MessageQueue.h"
#include "platform/trace/DebugOutput.h"

using platform::Event;

namespace {

// A thread that fell this far behind its ticks (a stalled machine) starts
// counting again from now instead of catching up.
constexpr uint64_t kMaxTickLagMs = 100;

void Trace(const std::string& text) { DebugOutput("music capture: " + text + "\n"); }

}  // namespace

CapturePump::CapturePump(const CaptureThreadParams& params)
    : params_(params), clock_(platform::CurrentClock()), emptyTicks_(*params.emptyTicks) {}

LRESULT CapturePump::Send(UINT msg, WPARAM wParam, LPARAM lParam) {
  return SendMessageW(params_.window, msg, wParam, lParam);
}

bool CapturePump::Open() {
  platform::Result<std::unique_ptr<platform::audio::LoopbackSession>> opened =
      params_.source->Open(params_.endpoint, *params_.stop);
  if (!opened) {
    Trace("cannot connect for " + params_.endpoint.name + ": " + opened.error().message);
    return false;
  }
  session_ = std::move(*opened);
  // The server converts whatever the sink plays to 16-bit PCM at its rate
  // and channel count.
  format_ = platform::audio::Pcm16Format(params_.endpoint.rate, params_.endpoint.channels);
  params_.started->Set();
  Send(UWM_CAPTURE_FORMAT_MSG, 0, reinterpret_cast<LPARAM>(&format_));
  if (platform::Result<void> recording = session_->Record(format_); !recording) {
    Trace("cannot record " + params_.endpoint.monitor + ": " + recording.error().message +
          "; capture stays off");
    return false;
  }
  if (platform::Result<void> running = session_->Start(); !running) {
    Trace("the recording does not start: " + running.error().message + "; capture stays off");
    return false;
  }
  streamingSince_ = clock_.NowMs();
  due_ = streamingSince_ + kTickMs;
  streaming_ = true;
  Send(UWM_CAPTURE_STATE_MSG, kCaptureStarted, static_cast<LPARAM>(kTickMs));
  return true;
}

void CapturePump::Pump() {
  Event* stop = params_.stop;
  for (;;) {
    if (emptyInARow_ >= kEmptyTicksBeforeSleep) {
      if (!SleepThroughSilence()) return;
    } else if (Event::WaitAnyUntil(&stop, 1, due_) == 0) {
      return;
    }
    const uint64_t now = clock_.NowMs();
    due_ += kTickMs;
    if (now > due_ + kMaxTickLagMs) due_ = now + kTickMs;
    platform::Result<size_t> size = session_->NextPacketSize();
    if (!size) return FailWithRestart(size.error().message);
    emptyInARow_ = *size == 0 ? emptyInARow_ + 1 : 0;
    if (*size == 0) {
      const Check check = CheckDefaultSink();
      if (check == Check::Ended) return;
      if (check == Check::SameSink) continue;
    }
    const uint8_t* data = nullptr;
    size_t bytes = 0;
    if (platform::Result<void> read = session_->GetBuffer(&data, &bytes); !read)
      return FailWithRestart(read.error().message);
    if (bytes != 0) Send(UWM_CAPTURE_DATA_MSG, bytes, reinterpret_cast<LPARAM>(data));
    session_->ReleaseBuffer();
  }
}

bool CapturePump::SleepThroughSilence() {
  // The stream wakes the thread when sound comes, else it sleeps to the tick
  // that checks the default sink.
  const int toCheck = std::max(0, kEmptyTicksBeforeCheck + 1 - emptyTicks_.load());
  session_->WaitForSound(due_ + static_cast<uint64_t>(toCheck) * kTickMs);
  if (params_.stop->IsSet()) return false;
  // The ticks slept through were empty; this wake is the tick due last.
  const uint64_t now = clock_.NowMs();
  const uint64_t slept =
      now < due_ ? 0 : std::min<uint64_t>((now - due_) / kTickMs, toCheck);
  emptyTicks_.fetch_add(static_cast<int>(slept));
  due_ += slept * kTickMs;
  return true;
}

CapturePump::Check CapturePump::CheckDefaultSink() {
  if (emptyTicks_.load() <= kEmptyTicksBeforeCheck) {
    emptyTicks_.fetch_add(1);
    return Check::NotDue;
  }
  emptyTicks_.store(0);
  platform::Result<std::string> current = session_->DefaultSinkName();
  if (!current) {
    Trace("the default sink cannot be checked: " + current.error().message);
    failed_ = true;
    keepGoing_ = 0;
    return Check::Ended;
  }
  if (platform::audio::SameEndpointName(*current, params_.endpoint.name)) {
    keepGoing_ = 1;
    return Check::SameSink;
  }
  Trace("the default sink is now " + *current);
  keepGoing_ = 0;
  return Check::Ended;
}

void CapturePump::FailWithRestart(const std::string& why) {
  Trace(why + "; starting again");
  Send(UWM_CAPTURE_STATE_MSG, kCaptureRestart, 0);
  failed_ = true;
  keepGoing_ = 0;
}

void CapturePump::Finish() {
  // A stream that fails at once (a server going away) is not restarted
  // faster than the checks run.
  if (failed_ && streaming_) {
    const uint64_t calm = streamingSince_ + kCheckIntervalMs;
    Event* stop = params_.stop;
    if (clock_.NowMs() < calm) Event::WaitAnyUntil(&stop, 1, calm);
  }
  if (session_) {
    if (streaming_) {
      session_->Stop();
      Send(UWM_CAPTURE_STATE_MSG, kCaptureStopped, 0);
    }
    session_.reset();
  }
  if (keepGoing_ == 0) Send(UWM_CAPTURE_STATE_MSG, kCaptureRestart, 0);
}

#include "music/LoopbackCapture.h"

#include <algorithm>

#include "platform/clock/Clock.h"
#include "platform/message/MessageQueue.h"
#include "platform/message/ServingWait.h"
#include "platform/message/Window.h"
#include "platform/trace/DebugOutput.h"

using platform::Event;
using platform::audio::LoopbackSession;

namespace {

// Empty ticks of every run since the last check.
std::atomic<int> g_emptyTicks{0};

// A thread that fell this far behind its ticks (a stalled machine) starts
// counting again from now instead of catching up.
constexpr uint64_t kMaxTickLagMs = 100;

void Trace(const std::string& text) { DebugOutput("music capture: " + text + "\n"); }

}  // namespace

struct CLoopbackCaptureImpl::CaptureRun {
  explicit CaptureRun(CLoopbackCaptureImpl* owner) : owner(owner) {}
  CLoopbackCaptureImpl* owner;
  HWND window = nullptr;
  std::unique_ptr<Event> stop = std::make_unique<Event>(true);
  std::unique_ptr<Event> started = std::make_unique<Event>(true);
  std::unique_ptr<Event> ended = std::make_unique<Event>(true);
  platform::audio::Endpoint endpoint;
  platform::audio::LoopbackSource* source = nullptr;
  std::unique_ptr<platform::WorkerThread> thread;
  // Sink calls of this run's notices now running on the UI thread.
  int sending = 0;
  bool freeing = false;
};

const MessageWindowClass CLoopbackCaptureImpl::s_windowClass{
    "audio_cpature_message_class", &CLoopbackCaptureImpl::WindowProcedure};

HWND MessageWindowClass::Create(void* userData) const {
  platform::WindowDescription description;
  description.className = className;
  description.messageOnly = true;
  Procedure call = procedure;
  return platform::CreateWindowHandle(
      description, [call, userData](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        return call(userData, hwnd, msg, wParam, lParam);
      });
}

CLoopbackCaptureImpl::CLoopbackCaptureImpl() = default;

CLoopbackCaptureImpl::~CLoopbackCaptureImpl() {
  if (run_ || !retired_.empty()) {
    Stop();
    Destroy();
  }
}

int CLoopbackCaptureImpl::EmptyTicks() { return g_emptyTicks.load(); }
void CLoopbackCaptureImpl::ResetEmptyTicks() { g_emptyTicks.store(0); }

HWND CLoopbackCaptureImpl::MessageWindow() const { return run_ ? run_->window : nullptr; }

size_t CLoopbackCaptureImpl::RunsHeld() const { return retired_.size() + (run_ ? 1 : 0); }

int CLoopbackCaptureImpl::Init(IPlaybackCaptureEvent* sink) {
  if (initialised_) return 1;
  // What an earlier run left: freed now unless it is the one asking.
  Retire();
  Reap();
  sink_ = sink;
  lastError_.clear();
  auto run = std::make_unique<CaptureRun>(this);
  run->window = s_windowClass.Create(run.get());
  run->source = &platform::audio::CurrentLoopbackSource();
  if (run->window == nullptr) {
    lastError_ = "no capture window";
  } else if (platform::Result<platform::audio::Endpoint> endpoint = run->source->DefaultEndpoint()) {
    run->endpoint = *endpoint;
  } else {
    lastError_ = endpoint.error().message;
  }
  run_ = std::move(run);
  if (!lastError_.empty()) {
    Destroy();
    return 0;
  }
  initialised_ = true;
  return 1;
}

int CLoopbackCaptureImpl::Start() {
  if (!initialised_) return 0;
  if (thread_) return 1;
  CaptureRun* run = run_.get();
  const CaptureThreadParams params{run->started.get(), run->stop.get(), run->window, run->endpoint,
                                   run->source};
  run->thread = std::make_unique<platform::WorkerThread>();
  Event* ended = run->ended.get();
  const bool started = run->thread->Start(
      "audio-capture",
      [params, ended] {
        CaptureThread(params);
        ended->Set();
      },
      run->stop.get());
  if (!started) {
    run->thread.reset();
    return 0;
  }
  thread_ = true;
  // Serves the thread's notices meanwhile: a thread failing before it opened
  // the stream sends its closing notices to this same UI thread.
  const int woken = platform::WaitAnyServingSends({run->started.get(), ended}, kStartWaitMs);
  if (woken == 0) return 1;
  if (woken == platform::kWaitTimeout) Trace("the capture thread did not open the stream in time");
  if (run_.get() == run) Stop();
  return 0;
}

int CLoopbackCaptureImpl::Stop() {
  if (initialised_ && run_ && thread_) {
    thread_ = false;
    run_->stop->Set();
    // Joined now unless the call comes from one of the run's own notices.
    if (run_->sending == 0 && run_->thread)
      run_->thread->JoinFor(kJoinBoundMs, [] { Trace("the capture thread is late to stop"); });
  }
  initialised_ = false;
  return 1;
}

int CLoopbackCaptureImpl::Destroy() {
  Retire();
  Reap();
  thread_ = false;
  initialised_ = false;
  return 1;
}

void CLoopbackCaptureImpl::Retire() {
  if (!run_) return;
  run_->stop->Set();
  retired_.push_back(std::move(run_));
}

void CLoopbackCaptureImpl::Reap() {
  for (;;) {
    auto found = std::find_if(retired_.begin(), retired_.end(), [](const auto& run) {
      return run->sending == 0 && !run->freeing;
    });
    if (found == retired_.end()) return;
    CaptureRun* run = found->get();
    run->freeing = true;
    run->stop->Set();
    // Joining serves sends: other notices may run (and retire or reap) meanwhile.
    if (run->thread) run->thread->JoinFor(kJoinBoundMs, [] { Trace("a capture thread is late to stop"); });
    if (run->window != nullptr && IsWindow(run->window)) DestroyWindow(run->window);
    run->window = nullptr;
    retired_.erase(std::find_if(retired_.begin(), retired_.end(),
                                [run](const auto& held) { return held.get() == run; }));
  }
}

LRESULT CLoopbackCaptureImpl::WindowProcedure(void* run, HWND, UINT msg, WPARAM wParam,
                                              LPARAM lParam) {
  auto* capture = static_cast<CaptureRun*>(run);
  return capture->owner->OnRunMessage(*capture, msg, wParam, lParam);
}

LRESULT CLoopbackCaptureImpl::OnRunMessage(CaptureRun& run, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != UWM_CAPTURE_STATE_MSG && msg != UWM_CAPTURE_FORMAT_MSG && msg != UWM_CAPTURE_DATA_MSG)
    return 0;
  // A retired run's notices reach nobody.
  if (run_.get() != &run || sink_ == nullptr) return 0;
  IPlaybackCaptureEvent* sink = sink_;
  ++run.sending;
  if (msg == UWM_CAPTURE_STATE_MSG) {
    if (wParam == kCaptureStarted) {
      sink->OnCaptureStarted(static_cast<int>(lParam));
    } else if (wParam == kCaptureStopped) {
      sink->OnCaptureStopped();
      thread_ = false;
      initialised_ = false;
    } else if (wParam == kCaptureRestart && lParam == 0) {
      sink->StartCapture();
    }
  } else if (msg == UWM_CAPTURE_FORMAT_MSG) {
    sink->OnCaptureFormat(reinterpret_cast<const WAVEFORMATEX*>(lParam));
  } else {
    sink->OnCaptureData(reinterpret_cast<const uint8_t*>(lParam), static_cast<size_t>(wParam));
  }
  --run.sending;
  return 0;
}

void CLoopbackCaptureImpl::CaptureThread(CaptureThreadParams params) {
  platform::Clock& clock = platform::CurrentClock();
  auto send = [&params](UINT msg, WPARAM wParam, LPARAM lParam) {
    return SendMessageW(params.window, msg, wParam, lParam);
  };
  int keepGoing = 0;
  bool streaming = false;
  bool failed = false;
  uint64_t streamingSince = 0;
  std::unique_ptr<LoopbackSession> session;
  WAVEFORMATEX format{};
  do {
    platform::Result<std::unique_ptr<LoopbackSession>> opened =
        params.source->Open(params.endpoint, *params.stop);
    if (!opened) {
      Trace("cannot connect for " + params.endpoint.name + ": " + opened.error().message);
      break;
    }
    session = std::move(*opened);
    // The server converts whatever the sink plays to 16-bit PCM at its rate
    // and channel count.
    format = platform::audio::Pcm16Format(params.endpoint.rate, params.endpoint.channels);
    params.started->Set();
    send(UWM_CAPTURE_FORMAT_MSG, 0, reinterpret_cast<LPARAM>(&format));
    if (platform::Result<void> recording = session->Record(format); !recording) {
      Trace("cannot record " + params.endpoint.monitor + ": " + recording.error().message +
            "; capture stays off");
      break;
    }
    if (platform::Result<void> running = session->Start(); !running) {
      Trace("the recording does not start: " + running.error().message + "; capture stays off");
      break;
    }
    streamingSince = clock.NowMs();
    uint64_t due = streamingSince + kTickMs;
    streaming = true;
    send(UWM_CAPTURE_STATE_MSG, kCaptureStarted, static_cast<LPARAM>(kTickMs));
    Event* stop = params.stop;
    int emptyInARow = 0;
    for (;;) {
      if (emptyInARow >= kEmptyTicksBeforeSleep) {
        // Silence: the stream wakes the thread when sound comes, else it
        // sleeps to the tick that checks the default sink.
        const int toCheck = std::max(0, kEmptyTicksBeforeCheck + 1 - g_emptyTicks.load());
        session->WaitForSound(due + static_cast<uint64_t>(toCheck) * kTickMs);
        if (stop->IsSet()) break;
        // The ticks slept through were empty; this wake is the tick due last.
        const uint64_t now = clock.NowMs();
        const uint64_t slept = now < due ? 0 : std::min<uint64_t>((now - due) / kTickMs, toCheck);
        g_emptyTicks.fetch_add(static_cast<int>(slept));
        due += slept * kTickMs;
      } else if (Event::WaitAnyUntil(&stop, 1, due) == 0) {
        break;
      }
      const uint64_t now = clock.NowMs();
      due += kTickMs;
      if (now > due + kMaxTickLagMs) due = now + kTickMs;
      platform::Result<size_t> size = session->NextPacketSize();
      if (!size) {
        Trace(size.error().message + "; starting again");
        send(UWM_CAPTURE_STATE_MSG, kCaptureRestart, 0);
        failed = true;
        keepGoing = 0;
        break;
      }
      emptyInARow = *size == 0 ? emptyInARow + 1 : 0;
      if (*size == 0) {
        if (g_emptyTicks.load() > kEmptyTicksBeforeCheck) {
          g_emptyTicks.store(0);
          platform::Result<std::string> current = session->DefaultSinkName();
          if (!current) {
            Trace("the default sink cannot be checked: " + current.error().message);
            failed = true;
            keepGoing = 0;
            break;
          }
          if (platform::audio::SameEndpointName(*current, params.endpoint.name)) {
            keepGoing = 1;
            continue;
          }
          Trace("the default sink is now " + *current);
          keepGoing = 0;
          break;
        }
        g_emptyTicks.fetch_add(1);
      }
      const uint8_t* data = nullptr;
      size_t bytes = 0;
      if (platform::Result<void> read = session->GetBuffer(&data, &bytes); !read) {
        Trace(read.error().message + "; starting again");
        send(UWM_CAPTURE_STATE_MSG, kCaptureRestart, 0);
        failed = true;
        keepGoing = 0;
        break;
      }
      if (bytes != 0) send(UWM_CAPTURE_DATA_MSG, bytes, reinterpret_cast<LPARAM>(data));
      session->ReleaseBuffer();
    }
  } while (false);
  // A stream that fails at once (a server going away) is not restarted
  // faster than the checks run.
  if (failed && streaming) {
    const uint64_t calm = streamingSince + kCheckIntervalMs;
    if (clock.NowMs() < calm) Event::WaitAnyUntil(&params.stop, 1, calm);
  }
  if (session) {
    if (streaming) {
      session->Stop();
      send(UWM_CAPTURE_STATE_MSG, kCaptureStopped, 0);
    }
    session.reset();
  }
  if (keepGoing == 0) send(UWM_CAPTURE_STATE_MSG, kCaptureRestart, 0);
}

#include "music/LoopbackCapture.h"

#include <algorithm>


#include "platform/message/MessageQueue.h"
#include "platform/message/ServingWait.h"
#include "platform/message/Window.h"
#include "platform/trace/DebugOutput.h"

using platform::Event;

namespace {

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
  // Empty ticks since the run's last check of the default sink.
  std::atomic<int> emptyTicks{0};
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

int CLoopbackCaptureImpl::EmptyTicks() const { return run_ ? run_->emptyTicks.load() : 0; }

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
  const CaptureThreadParams params{run->started.get(), run->stop.get(), run->window,
                                   run->endpoint,        run->source,      &run->emptyTicks};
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
  CapturePump pump(params);
  if (pump.Open()) pump.Pump();
  pump.Finish();
}

#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "music/CapturePump.h"
#include "music/PlaybackCaptureEvent.h"
#include "platform/audio/LoopbackSource.h"
#include "platform/message/WinTypes.h"
#include "platform/sync/Event.h"
#include "platform/thread/WorkerThread.h"

// A class of message-only windows: the name each window carries and the
// procedure every window of the class runs, with the window's own data.
struct MessageWindowClass {
  using Procedure = LRESULT (*)(void* userData, HWND, UINT, WPARAM, LPARAM);
  const char* className;
  Procedure procedure;

  // A message-only window of the class on the UI thread; null on failure.
  HWND Create(void* userData) const;
};

// Loopback capture of what the default sink plays. One capture thread per
// run polls the stream every half period while sound comes, sleeps on the
// stream through silence, and hands every event to the run's message-only
// window, so the sink is only ever called on the UI thread.
// When the default sink changes (seen at a check during silence) the thread
// ends with a restart request and the sink starts a new run on the new sink.
//
// A run (its window, events, endpoint and thread) is kept whole until it is
// joined and freed, which never happens inside one of its own sends: a
// restart requested by a run frees only older runs; Stop, a later Init,
// Destroy and the destructor free the rest.
class CLoopbackCaptureImpl {
 public:
  // The capture thread's timing (CapturePump).
  static constexpr uint32_t kPeriodMs = CapturePump::kPeriodMs;
  static constexpr uint32_t kTickMs = CapturePump::kTickMs;
  static constexpr int kEmptyTicksBeforeCheck = CapturePump::kEmptyTicksBeforeCheck;
  static constexpr int kEmptyTicksBeforeSleep = CapturePump::kEmptyTicksBeforeSleep;
  static constexpr uint32_t kCheckIntervalMs = CapturePump::kCheckIntervalMs;
  // How long Start waits for the thread to open the stream, and how long a
  // thread may take to end once stopped before that is traced.
  static constexpr uint32_t kStartWaitMs = 8000;
  static constexpr uint32_t kJoinBoundMs = 4000;

  CLoopbackCaptureImpl();
  ~CLoopbackCaptureImpl();
  CLoopbackCaptureImpl(const CLoopbackCaptureImpl&) = delete;
  CLoopbackCaptureImpl& operator=(const CLoopbackCaptureImpl&) = delete;

  int Init(IPlaybackCaptureEvent* sink);
  int Destroy();
  int Start();
  int Stop();
  int IsRunning() const { return thread_ ? 1 : 0; }

  // Why the last Init failed.
  const std::string& LastError() const { return lastError_; }
  HWND MessageWindow() const;
  // Runs not yet joined and freed, the current one included.
  size_t RunsHeld() const;

  // The current run's empty ticks counted towards its next check; 0 without a run.
  int EmptyTicks() const;

  struct CaptureRun;

 private:
  static LRESULT WindowProcedure(void* run, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static void CaptureThread(CaptureThreadParams params);
  LRESULT OnRunMessage(CaptureRun& run, UINT msg, WPARAM wParam, LPARAM lParam);
  // Moves the current run among the retired ones, its thread told to stop.
  void Retire();
  // Joins and frees the retired runs that are not inside a send of their own.
  void Reap();

  static const MessageWindowClass s_windowClass;

  IPlaybackCaptureEvent* sink_ = nullptr;
  std::unique_ptr<CaptureRun> run_;
  std::vector<std::unique_ptr<CaptureRun>> retired_;
  bool initialised_ = false;
  // The "thread handle": the current run's thread counts as running.
  bool thread_ = false;
  std::string lastError_;
};

// The capture object of a sink: owns one CLoopbackCaptureImpl and forwards to
// it (0 without one).
class CLoopbackCapture {
 public:
  CLoopbackCapture() : impl_(std::make_unique<CLoopbackCaptureImpl>()) {}
  int Init(IPlaybackCaptureEvent* sink) { return impl_ ? impl_->Init(sink) : 0; }
  int Destroy() { return impl_ ? impl_->Destroy() : 0; }
  int Start() { return impl_ ? impl_->Start() : 0; }
  int Stop() { return impl_ ? impl_->Stop() : 0; }
  int IsRunning() const { return impl_ ? impl_->IsRunning() : 0; }
  CLoopbackCaptureImpl* Impl() const { return impl_.get(); }

 private:
  std::unique_ptr<CLoopbackCaptureImpl> impl_;
};

#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/LoopbackSource.h"
#include "platform/clock/Clock.h"
#include "platform/message/WinTypes.h"
#include "platform/sync/Event.h"

// What a capture thread copies before it does anything else.
struct CaptureThreadParams {
  platform::Event* started = nullptr;
  platform::Event* stop = nullptr;
  HWND window = nullptr;
  platform::audio::Endpoint endpoint;
  platform::audio::LoopbackSource* source = nullptr;
  std::atomic<int>* emptyTicks = nullptr;  // the run's, read by the UI thread
};

// One capture thread's work, in two phases: Open connects to the sink's
// monitor and starts recording; Pump then polls the stream every tick,
// sleeps through silence, checks the default sink, and hands packets to the
// run's window until stopped, failed or the sink changed. Finish stops the
// stream and sends the closing notices.
class CapturePump {
 public:
  // The capture period stands in for a device period: a 5 ms tick.
  static constexpr uint32_t kPeriodMs = 10;
  static constexpr uint32_t kTickMs = kPeriodMs / 2;
  // The default sink is checked when the empty-tick counter stands above this.
  static constexpr int kEmptyTicksBeforeCheck = 30;
  // After this many empty ticks in a row the thread sleeps until sound comes
  // or the next check; while sound comes it reads on every tick.
  static constexpr int kEmptyTicksBeforeSleep = 8;
  // About the time between two checks of a silent stream: a run that fails
  // sooner waits out the rest before asking for its restart.
  static constexpr uint32_t kCheckIntervalMs = (kEmptyTicksBeforeCheck + 2) * kTickMs;

  explicit CapturePump(const CaptureThreadParams& params);

  // False when the stream could not be opened or started.
  bool Open();
  void Pump();
  void Finish();

 private:
  LRESULT Send(UINT msg, WPARAM wParam, LPARAM lParam);
  // Sleeps through silence to the next sound or the tick that checks the
  // sink; false when stopped.
  bool SleepThroughSilence();
  // An empty tick counted, or the default sink checked when due: the same
  // sink ends the tick there, another one or a failed check ends the pump.
  enum class Check { NotDue, SameSink, Ended };
  Check CheckDefaultSink();
  // Ends the pump on a stream error: a restart is asked for at once.
  void FailWithRestart(const std::string& why);

  const CaptureThreadParams params_;
  platform::Clock& clock_;
  std::atomic<int>& emptyTicks_;  // the run's empty ticks since its last check
  std::unique_ptr<platform::audio::LoopbackSession> session_;
  WAVEFORMATEX format_{};
  // 1 once a check found the same sink: the thread then ends without asking
  // for a restart.
  int keepGoing_ = 0;
  bool streaming_ = false;
  bool failed_ = false;
  uint64_t streamingSince_ = 0;
  uint64_t due_ = 0;
  int emptyInARow_ = 0;
};

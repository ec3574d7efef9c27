#pragma once

#include <memory>

#include "platform/message/WinTypes.h"

namespace platform {

// The system's suspend and resume, from logind's PrepareForSleep signal on the
// system bus, delivered to a window as WM_POWERBROADCAST: PBT_APMSUSPEND before
// the system sleeps, PBT_APMRESUMEAUTOMATIC after it woke. A "sleep" delay
// inhibitor is held while the program runs, so the system waits (up to
// logind's delay) until the window has handled the suspend; it is taken again
// after the resume. UI thread.
class PowerEvents {
 public:
  PowerEvents();
  ~PowerEvents();
  PowerEvents(const PowerEvents&) = delete;
  PowerEvents& operator=(const PowerEvents&) = delete;

  // False, traced once per process, without a system bus or logind; the
  // program then gets no power events.
  bool Start(HWND hwnd);
  void Stop();

  // What the signal handler does, for tests: delivers the event and drops or
  // takes the inhibitor.
  void OnPrepareForSleep(bool suspending);
  bool HoldsInhibitor() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform

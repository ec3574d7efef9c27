#include "platform/input/KeyboardGrab.h"

#include <deque>
#include <future>
#include <memory>

#include "platform/clock/Clock.h"
#include "platform/input/X11Connection.h"
#include "platform/sync/ClockWait.h"
#include "platform/trace/DebugOutput.h"

namespace platform::input {
namespace {

std::atomic<uint32_t> g_boundMs{kGrabBoundMs};

const char* GrabStatusText(int status) {
  switch (status) {
    case AlreadyGrabbed:
      return "another client holds the keyboard";
    case GrabFrozen:
      return "the keyboard is frozen by another grab";
    case GrabNotViewable:
      return "the root window is not viewable";
    case GrabInvalidTime:
      return "invalid grab time";
    default:
      return "refused";
  }
}

// a at or before b, on the wrapping 32-bit server clock.
bool NotAfter(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) <= 0; }

}  // namespace

uint32_t KeyboardGrab::BoundMs() { return g_boundMs.load(); }
void KeyboardGrab::SetBoundMs(uint32_t boundMs) { g_boundMs.store(boundMs); }

KeyboardGrab::~KeyboardGrab() { Stop(); }

bool KeyboardGrab::Start(const std::string& displayName, std::string* reason) {
  Stop();
  auto connection = std::make_shared<X11Connection>();
  if (!connection->Open(displayName, reason)) return false;
  anyAcknowledged_ = false;
  auto started = std::make_shared<std::promise<std::string>>();
  std::future<std::string> result = started->get_future();
  // The connection is the thread's alone from here on.
  const bool running = thread_.Start("tq580-keygrab", [this, connection, started] {
    Display* display = connection->display();
    const int status = XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync,
                                     GrabModeAsync, CurrentTime);
    if (status != GrabSuccess) {
      started->set_value(GrabStatusText(status));
      return;
    }
    grabbed_ = true;
    started->set_value({});
    Serve(connection.get());
    if (grabbed_.exchange(false) && !connection->IsLost()) {
      XUngrabKeyboard(display, CurrentTime);
      XFlush(display);
    }
  });
  if (!running) {
    if (reason) *reason = "no thread for the grab";
    return false;
  }
  const std::string failure = result.get();
  if (failure.empty()) return true;
  thread_.JoinFor(kGrabBoundMs);
  if (reason) *reason = failure;
  return false;
}

void KeyboardGrab::Stop() {
  thread_.RequestStop();
  thread_.JoinFor(kGrabBoundMs);
  thread_.StopEvent().Reset();
}

void KeyboardGrab::Serve(void* opaque) {
  auto* connection = static_cast<X11Connection*>(opaque);
  Display* display = connection->display();
  Event& stop = thread_.StopEvent();
  struct Waiting {
    uint32_t serverTime;
    uint64_t seenMs;
  };
  std::deque<Waiting> waiting;  // grabbed keys whose handler has not returned
  const int fds[] = {stop.fd(), connection->fd()};
  for (;;) {
    const uint64_t deadline =
        waiting.empty() ? kNeverMs : waiting.front().seenMs + BoundMs();
    const int woke = detail::WaitOnDescriptorsUntil(fds, 2, deadline, [&] {
      if (stop.IsSet()) return 0;
      if (connection->IsLost()) return 0;
      return XPending(display) > 0 ? 1 : -1;
    });
    if (woke == 0) return;
    while (!connection->IsLost() && XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == KeyPress || event.type == KeyRelease)
        waiting.push_back({static_cast<uint32_t>(event.xkey.time), CurrentClock().NowMs()});
    }
    if (connection->IsLost()) return;
    if (anyAcknowledged_) {
      const uint32_t acknowledged = acknowledged_.load();
      while (!waiting.empty() && NotAfter(waiting.front().serverTime, acknowledged))
        waiting.pop_front();
    }
    if (!waiting.empty() && CurrentClock().NowMs() >= waiting.front().seenMs + BoundMs()) {
      XUngrabKeyboard(display, CurrentTime);
      XFlush(display);
      grabbed_ = false;
      DebugOutput("input capture: a key did not reach the hook's handler within " +
                  std::to_string(BoundMs()) + " ms; the keyboard grab is released\n");
      // Keeps serving nothing until stopped: the next install grabs again.
      waiting.clear();
    }
  }
}

}  // namespace platform::input

#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/thread/WorkerThread.h"

namespace platform::input {

// The keyboard grab that keeps keys from every other program (and from the
// program's own windows) while a keyboard capture runs. X never ends a grab
// on its own, so a thread of its own serves the grab's connection: a grabbed
// key that has not reached the hook's handler within the bound ends the grab
// (a stalled handler must not stall all typing). The grab also ends with the
// process, when X closes the connection.
class KeyboardGrab {
 public:
  KeyboardGrab() = default;
  ~KeyboardGrab();  // Stop
  KeyboardGrab(const KeyboardGrab&) = delete;
  KeyboardGrab& operator=(const KeyboardGrab&) = delete;

  // Opens the grab's connection and grabs the keyboard from its thread.
  // False with the reason when the connection or the grab failed (the thread
  // then ends at once).
  bool Start(const std::string& displayName, std::string* reason);
  // Ungrabs, ends the thread and closes the connection.
  void Stop();

  // The UI thread's handler returned for a key of this X server time.
  void Acknowledge(uint32_t serverTime) {
    acknowledged_.store(serverTime);
    anyAcknowledged_.store(true);
  }
  bool IsGrabbed() const { return grabbed_.load(); }

  // How long a grabbed key may wait for its handler; tests shorten it.
  static uint32_t BoundMs();
  static void SetBoundMs(uint32_t boundMs);

 private:
  void Serve(void* connection);

  WorkerThread thread_;
  std::atomic<uint32_t> acknowledged_{0};
  std::atomic<bool> anyAcknowledged_{false};
  std::atomic<bool> grabbed_{false};
};

inline constexpr uint32_t kGrabBoundMs = 1000;

}  // namespace platform::input

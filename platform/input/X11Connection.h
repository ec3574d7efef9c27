#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <string>

namespace platform::input {

// One connection of the input bridge to the X server. Xlib's defaults end the
// process on a protocol error or a lost connection; here a protocol error on
// this connection is kept for ErrorCode, and a lost connection marks it lost
// (traced once) while the process lives on. A connection belongs to one
// thread at a time.
class X11Connection {
 public:
  X11Connection() = default;
  ~X11Connection();
  X11Connection(const X11Connection&) = delete;
  X11Connection& operator=(const X11Connection&) = delete;

  // Opens the display (empty: $DISPLAY); false with the reason when it cannot.
  bool Open(const std::string& displayName, std::string* reason);
  void Close();

  Display* display() const { return display_; }
  int fd() const;
  bool IsLost() const { return lost_.load(); }

  // Sends everything queued and waits for the server; then the first
  // protocol error since the last call, or 0 (Success).
  int SyncAndTakeError();

 private:
  static void OnLost(Display* display, void* self);

  Display* display_ = nullptr;
  std::atomic<bool> lost_{false};
};

}  // namespace platform::input

#pragma once

#include <functional>
#include <memory>

#include "platform/input/HookRecords.h"

// Capture of the user's keys and mouse buttons for the input hook. A capture
// calls its sinks on the UI thread, one record at a time and never re-entered:
// what arrives while a sink runs waits until it has returned. A capture is
// used once: started, stopped, destroyed; no connection or thread outlives it.

namespace platform::input {

// The keyboard procedure: (HC_ACTION, keyboard message, record); a nonzero
// result asks that the key be kept from the program's windows.
using KeyboardSink = std::function<LRESULT(int code, WPARAM message, KBDLLHOOKSTRUCT& record)>;
// The mouse half: (mouse message, record). Buttons are never taken away.
using MouseSink = std::function<void(WPARAM message, MOUSEHOOKSTRUCTEX& record)>;

class InputCapture {
 public:
  virtual ~InputCapture() = default;

  // Starts reporting keys to the sink, and keeping them from other programs
  // where the backend can. False when it cannot start; nothing runs then.
  virtual bool StartKeyboard(KeyboardSink sink) = 0;
  virtual bool StartMouse(MouseSink sink) = 0;
  // Stops both halves; true when a keyboard capture was running. May be
  // called from inside a sink; the capture must then outlive the sink's call.
  virtual bool Stop() = 0;
  // True when keys and buttons are seen whatever window is active; false when
  // only while a window of the program is active.
  virtual bool IsGlobal() const = 0;
};

using InputCaptureFactory = std::function<std::unique_ptr<InputCapture>()>;

// A new capture for the desktop the program runs on: X11 with the RECORD
// extension records and grabs globally; anything else (Wayland, X11 without
// RECORD, no display) captures only while a program window is active, and says
// why once in the trace. Tests can replace the maker.
std::unique_ptr<InputCapture> MakeInputCapture();

// Replaces the maker MakeInputCapture uses and returns the previous one; an
// empty maker restores the desktop's own.
InputCaptureFactory SetInputCaptureFactory(InputCaptureFactory factory);

}  // namespace platform::input

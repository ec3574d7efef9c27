#pragma once

#include <memory>

#include "platform/input/InputCapture.h"
#include "platform/input/RecordQueue.h"

namespace platform::input {

class InputEventFilter;

// Capture where the desktop offers no global one (Wayland, X11 without
// RECORD): keys and buttons of the program's own windows, so only while one
// of them is active. Keys are kept from the program's windows (lock keys
// pass); buttons are only reported. No input device is read directly.
class FocusCapture : public InputCapture {
 public:
  FocusCapture();
  ~FocusCapture() override;
  bool StartKeyboard(KeyboardSink sink) override;
  bool StartMouse(MouseSink sink) override;
  bool Stop() override;
  bool IsGlobal() const override { return false; }

 private:
  void Deliver();

  std::unique_ptr<InputEventFilter> filter_;
  RecordQueue queue_;
  KeyboardSink keyboard_;
  MouseSink mouse_;
  bool running_ = false;
};

}  // namespace platform::input

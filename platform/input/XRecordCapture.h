#pragma once

#include <memory>
#include <string>

#include "platform/input/InputCapture.h"

namespace platform::input {

// Global capture on X11 through the RECORD extension: the server reports every
// key and button of every client to the capture's own connection, read on the
// UI thread when its socket is readable, so nothing waits for the handler.
// While keys are captured the keyboard is grabbed (see KeyboardGrab) and the
// program's own windows have their key events eaten as well.
class XRecordCapture : public InputCapture {
 public:
  // Opens the capture's connections and its recording context (every client,
  // key and button events, no motion) on the display (empty: $DISPLAY). Null,
  // with the reason, when there is no display, no RECORD or no context.
  static std::unique_ptr<XRecordCapture> Open(const std::string& displayName, std::string* reason);
  ~XRecordCapture() override;

  bool StartKeyboard(KeyboardSink sink) override;
  bool StartMouse(MouseSink sink) override;
  bool Stop() override;
  bool IsGlobal() const override { return true; }

  bool IsKeyboardGrabbed() const;

  struct State;

 private:
  explicit XRecordCapture(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace platform::input

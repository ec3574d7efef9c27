#pragma once

#include "platform/input/InputCapture.h"

namespace platform::input {

// What a fake capture was asked, and a way to feed it input as a backend
// would. Owned by the test; every capture made from it shares it.
struct FakeCaptureState {
  bool global = true;
  bool failKeyboard = false;  // StartKeyboard refuses
  int made = 0;
  int destroyed = 0;
  int keyboardStarts = 0;
  int mouseStarts = 0;
  int stops = 0;
  KeyboardSink keyboard;  // set while a keyboard capture runs
  MouseSink mouse;        // set while a mouse capture runs

  // One key as the backend reports it: the sink's result, or 0 (passed)
  // when no keyboard capture runs.
  LRESULT Key(WPARAM message, KBDLLHOOKSTRUCT record);
  // One mouse message; false when no mouse capture runs.
  bool Mouse(WPARAM message, MOUSEHOOKSTRUCTEX record);
};

class FakeCapture : public InputCapture {
 public:
  explicit FakeCapture(FakeCaptureState* state);
  ~FakeCapture() override;
  bool StartKeyboard(KeyboardSink sink) override;
  bool StartMouse(MouseSink sink) override;
  bool Stop() override;
  bool IsGlobal() const override { return state_->global; }

 private:
  FakeCaptureState* state_;
  bool keyboardOn_ = false;
  bool mouseOn_ = false;
};

// A maker of fake captures over the state.
InputCaptureFactory FakeCaptureFactory(FakeCaptureState* state);

}  // namespace platform::input

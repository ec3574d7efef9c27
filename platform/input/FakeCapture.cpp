#include "platform/input/FakeCapture.h"

namespace platform::input {

LRESULT FakeCaptureState::Key(WPARAM message, KBDLLHOOKSTRUCT record) {
  if (!keyboard) return 0;
  // A copy: the sink may stop the capture while it runs.
  KeyboardSink sink = keyboard;
  return sink(HC_ACTION, message, record);
}

bool FakeCaptureState::Mouse(WPARAM message, MOUSEHOOKSTRUCTEX record) {
  if (!mouse) return false;
  MouseSink sink = mouse;
  sink(message, record);
  return true;
}

FakeCapture::FakeCapture(FakeCaptureState* state) : state_(state) { ++state_->made; }

FakeCapture::~FakeCapture() {
  Stop();
  ++state_->destroyed;
}

bool FakeCapture::StartKeyboard(KeyboardSink sink) {
  if (state_->failKeyboard) return false;
  ++state_->keyboardStarts;
  state_->keyboard = std::move(sink);
  keyboardOn_ = true;
  return true;
}

bool FakeCapture::StartMouse(MouseSink sink) {
  ++state_->mouseStarts;
  state_->mouse = std::move(sink);
  mouseOn_ = true;
  return true;
}

bool FakeCapture::Stop() {
  const bool keyboard = keyboardOn_;
  if (keyboardOn_ || mouseOn_) ++state_->stops;
  if (keyboardOn_) state_->keyboard = nullptr;
  if (mouseOn_) state_->mouse = nullptr;
  keyboardOn_ = mouseOn_ = false;
  return keyboard;
}

InputCaptureFactory FakeCaptureFactory(FakeCaptureState* state) {
  return [state] { return std::make_unique<FakeCapture>(state); };
}

}  // namespace platform::input

#include "platform/input/FocusCapture.h"

#include "platform/input/InputEventFilter.h"

namespace platform::input {

FocusCapture::FocusCapture() = default;

FocusCapture::~FocusCapture() { Stop(); }

bool FocusCapture::StartKeyboard(KeyboardSink sink) {
  if (!filter_) filter_ = std::make_unique<InputEventFilter>();
  keyboard_ = std::move(sink);
  running_ = true;
  filter_->SetTakeKeys(true);
  filter_->SetKeyCallback([this](const CapturedKey& key) {
    queue_.Push(key);
    Deliver();
  });
  return true;
}

bool FocusCapture::StartMouse(MouseSink sink) {
  if (!filter_) filter_ = std::make_unique<InputEventFilter>();
  mouse_ = std::move(sink);
  running_ = true;
  filter_->SetButtonCallback([this](const CapturedButton& button) {
    queue_.Push(button);
    Deliver();
  });
  return true;
}

bool FocusCapture::Stop() {
  const bool keyboard = static_cast<bool>(keyboard_);
  running_ = false;
  keyboard_ = nullptr;
  mouse_ = nullptr;
  queue_.Clear();
  // The filter may be on the stack (a sink stopping the capture): it stays,
  // inert, until the capture is destroyed.
  if (filter_) {
    filter_->SetTakeKeys(false);
    filter_->SetKeyCallback(nullptr);
    filter_->SetButtonCallback(nullptr);
  }
  return keyboard;
}

void FocusCapture::Deliver() {
  queue_.Drain(keyboard_, mouse_, [this] { return running_; }, [](const CapturedKey&) {});
}

}  // namespace platform::input

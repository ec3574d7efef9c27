#pragma once

#include <QObject>
#include <functional>

#include "platform/input/KeyRecord.h"

class QKeyEvent;

namespace platform::input {

// An application event filter over the program's own windows. While keys are
// taken it eats key presses, releases and shortcut overrides, all but the
// three lock keys, so no window of the program types or triggers anything;
// the optional callbacks also see each key (auto-repeat releases left out)
// and each mouse button and wheel turn as hook records, the buttons uneaten.
class InputEventFilter : public QObject {
 public:
  using KeyCallback = std::function<void(const CapturedKey&)>;
  using ButtonCallback = std::function<void(const CapturedButton&)>;

  InputEventFilter();
  ~InputEventFilter() override;

  void SetTakeKeys(bool take) { takeKeys_ = take; }
  void SetKeyCallback(KeyCallback callback) { onKey_ = std::move(callback); }
  void SetButtonCallback(ButtonCallback callback) { onButton_ = std::move(callback); }

  // The record of a key event of a program window (the native scan code is
  // the X keycode, the evdev code + 8, on X11 and Wayland alike).
  static CapturedKey KeyRecordOf(const QKeyEvent& event);
  static bool IsLockKey(const QKeyEvent& event);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool takeKeys_ = false;
  KeyCallback onKey_;
  ButtonCallback onButton_;
};

}  // namespace platform::input

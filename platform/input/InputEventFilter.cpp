#include "platform/input/InputEventFilter.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>

#include "platform/input/MouseButtonTable.h"

namespace platform::input {
namespace {

uint32_t XButtonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return 1;
    case Qt::MiddleButton:
      return 2;
    case Qt::RightButton:
      return 3;
    case Qt::BackButton:
      return 8;
    case Qt::ForwardButton:
      return 9;
    default:
      return 0;
  }
}

// Qt's wheel angles: positive y up, positive x left.
uint32_t XButtonOfWheel(const QWheelEvent& event) {
  const QPoint angle = event.angleDelta();
  if (angle.y() > 0) return 4;
  if (angle.y() < 0) return 5;
  if (angle.x() > 0) return 6;
  if (angle.x() < 0) return 7;
  return 0;
}

MOUSEHOOKSTRUCTEX ButtonRecord(QPointF global, DWORD mouseData) {
  MOUSEHOOKSTRUCTEX record;
  record.pt.x = static_cast<int32_t>(std::lround(global.x()));
  record.pt.y = static_cast<int32_t>(std::lround(global.y()));
  record.mouseData = mouseData;
  return record;
}

}  // namespace

InputEventFilter::InputEventFilter() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

InputEventFilter::~InputEventFilter() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

CapturedKey InputEventFilter::KeyRecordOf(const QKeyEvent& event) {
  const quint32 native = event.nativeScanCode();
  const uint32_t evdev = native >= kX11KeycodeOffset ? native - kX11KeycodeOffset : 0;
  const bool press = event.type() == QEvent::KeyPress;
  CapturedKey key = BuildKeyRecord(evdev, press, event.modifiers() & Qt::AltModifier,
                                   event.modifiers() & Qt::ControlModifier,
                                   static_cast<uint32_t>(event.timestamp()));
  if (key.record.vkCode == 0 && IsLockKey(event)) {
    // No native code (a synthesised event): the lock key is still known.
    key.record.vkCode = event.key() == Qt::Key_CapsLock  ? VK_CAPITAL
                        : event.key() == Qt::Key_NumLock ? VK_NUMLOCK
                                                         : VK_SCROLL;
  }
  return key;
}

bool InputEventFilter::IsLockKey(const QKeyEvent& event) {
  const int key = event.key();
  if (key == Qt::Key_CapsLock || key == Qt::Key_NumLock || key == Qt::Key_ScrollLock) return true;
  const quint32 native = event.nativeScanCode();
  return native >= kX11KeycodeOffset &&
         ::IsLockKey(TranslateEvdevKey(native - kX11KeycodeOffset).virtualKey);
}

bool InputEventFilter::eventFilter(QObject* watched, QEvent* event) {
  if (!watched || !watched->isWindowType()) return false;
  switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      if (!takeKeys_ && !onKey_) return false;
      const auto& key = static_cast<const QKeyEvent&>(*event);
      const bool lock = IsLockKey(key);
      if (event->type() == QEvent::ShortcutOverride) {
        if (!takeKeys_ || lock) return false;
        event->accept();  // accepted: no shortcut fires; the press then comes here
        return true;
      }
      if (onKey_ && !(event->type() == QEvent::KeyRelease && key.isAutoRepeat())) {
        KeyCallback callback = onKey_;
        callback(KeyRecordOf(key));
      }
      return takeKeys_ && !lock;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
      if (!onButton_ || !QGuiApplication::focusWindow()) return false;
      const auto& mouse = static_cast<const QMouseEvent&>(*event);
      const auto message =
          TranslateButton(XButtonOf(mouse.button()), event->type() == QEvent::MouseButtonPress);
      if (message) {
        ButtonCallback callback = onButton_;
        callback({message->message, ButtonRecord(mouse.globalPosition(), message->mouseData)});
      }
      return false;
    }
    case QEvent::Wheel: {
      if (!onButton_ || !QGuiApplication::focusWindow()) return false;
      const auto& wheel = static_cast<const QWheelEvent&>(*event);
      if (const auto message = TranslateButton(XButtonOfWheel(wheel), true)) {
        ButtonCallback callback = onButton_;
        callback({message->message, ButtonRecord(wheel.globalPosition(), message->mouseData)});
      }
      return false;
    }
    default:
      return false;
  }
}

}  // namespace platform::input

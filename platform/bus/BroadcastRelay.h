#pragma once

#include <QtCore/QObject>
#include <QtDBus/QDBusMessage>

#include "platform/message/Broadcast.h"

namespace platform {

// Both directions of broadcasts between programs: this process's broadcasts
// of accepted registered messages go out as Broadcast signals, and other
// programs' signals are posted to this process's top-level windows.
class BroadcastRelay final : public QObject, public BroadcastHook {
  Q_OBJECT

 public:
  // Any thread: emits the signal, then waits for one round trip to the bus
  // daemon, so the signal is with the bus before the caller goes on (a second
  // instance exits right after its broadcast).
  void OnBroadcast(UINT msg, WPARAM wParam, LPARAM lParam) override;

  // Starts receiving other programs' signals; UI thread.
  bool Listen();

 public slots:
  void OnBroadcastSignal(const QDBusMessage& message);
};

}  // namespace platform

#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

namespace platformtest {

// Runs the UI thread's event loop (bus traffic, posted messages) until `done`
// holds; false after the time-out.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 10000);

// Another program on the same bus: its own connection with its own unique name.
class BusClient {
 public:
  BusClient();
  ~BusClient();
  QDBusConnection& connection() { return connection_; }

  // A method call on the running program's object; pumps until the reply is in.
  QDBusMessage Call(const QString& method, const QList<QVariant>& args);
  void EmitBroadcast(const QList<QVariant>& args);

 private:
  QDBusConnection connection_;
};

// Collects the Broadcast signals a client sees.
class SignalSink : public QObject {
  Q_OBJECT

 public:
  std::vector<QDBusMessage> received;

 public slots:
  void OnSignal(const QDBusMessage& message) { received.push_back(message); }
};

}  // namespace platformtest

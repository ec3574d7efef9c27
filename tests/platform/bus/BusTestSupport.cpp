#include "tests/platform/bus/BusTestSupport.h"

#include <QDBusPendingCall>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "platform/bus/BusMessageNames.h"
#include "platform/message/MessageLoop.h"

namespace platformtest {

bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer elapsed;
  elapsed.start();
  while (!done()) {
    if (elapsed.elapsed() > timeoutMs) return false;
    QEventLoop loop;
    QTimer::singleShot(2, &loop, &QEventLoop::quit);
    loop.exec();
    platform::ProcessPendingMessages();
  }
  return true;
}

BusClient::BusClient()
    : connection_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, "client")) {}

BusClient::~BusClient() { QDBusConnection::disconnectFromBus("client"); }

QDBusMessage BusClient::Call(const QString& method, const QList<QVariant>& args) {
  QDBusMessage call = QDBusMessage::createMethodCall(
      platform::kBusServiceName, platform::kBusObjectPath, platform::kBusInterface, method);
  call.setArguments(args);
  QDBusPendingCall pending = connection_.asyncCall(call, 10000);
  PumpUntil([&] { return pending.isFinished(); });
  return pending.reply();
}

void BusClient::EmitBroadcast(const QList<QVariant>& args) {
  QDBusMessage signal =
      QDBusMessage::createSignal(platform::kBusObjectPath, platform::kBusInterface, "Broadcast");
  signal.setArguments(args);
  connection_.send(signal);
}

}  // namespace platformtest

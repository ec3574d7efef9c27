#include "platform/bus/BroadcastRelay.h"

#include <QtDBus/QDBusConnection>

#include <string>

#include "platform/bus/BusMessageNames.h"
#include "platform/message/MessageQueue.h"
#include "platform/message/RegisteredMessages.h"
#include "platform/message/Window.h"
#include "platform/trace/DebugOutput.h"

namespace platform {
namespace {

constexpr char kSignalName[] = "Broadcast";
constexpr int kDaemonRoundTripMs = 2000;

}  // namespace

void BroadcastRelay::OnBroadcast(UINT msg, WPARAM wParam, LPARAM lParam) {
  auto name = RegisteredMessageName(msg);
  if (!name || BusAdmissionOf(*name) != BusAdmission::kAccepted) return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(kBusObjectPath),
                                                   QString::fromLatin1(kBusInterface),
                                                   QString::fromLatin1(kSignalName));
  signal << QString::fromStdString(*name) << static_cast<qulonglong>(wParam)
         << static_cast<qlonglong>(lParam);
  if (!bus.send(signal)) {
    DebugOutput("bus: cannot send the broadcast of " + *name + "\n");
    return;
  }
  // The daemon answers in order, so after this reply it has routed the signal.
  QDBusMessage ping = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId"));
  QDBusMessage reply = bus.call(ping, QDBus::Block, kDaemonRoundTripMs);
  if (reply.type() == QDBusMessage::ErrorMessage)
    DebugOutput("bus: no answer from the bus daemon: " + reply.errorMessage().toStdString() + "\n");
}

bool BroadcastRelay::Listen() {
  // Every sender: the program's own name is owned by this process.
  return QDBusConnection::sessionBus().connect(
      QString(), QString::fromLatin1(kBusObjectPath), QString::fromLatin1(kBusInterface),
      QString::fromLatin1(kSignalName), this, SLOT(OnBroadcastSignal(QDBusMessage)));
}

void BroadcastRelay::OnBroadcastSignal(const QDBusMessage& message) {
  // Our own broadcasts reached our windows when they were made.
  if (message.service() == QDBusConnection::sessionBus().baseService()) return;
  if (message.signature() != QLatin1String("stx")) return;
  const QList<QVariant> args = message.arguments();
  const std::string name = args[0].toString().toStdString();
  if (BusAdmissionOf(name) != BusAdmission::kAccepted) return;
  const UINT id = RegisterWindowMessageW(name);
  const WPARAM wParam = static_cast<WPARAM>(args[1].toULongLong());
  const LPARAM lParam = static_cast<LPARAM>(args[2].toLongLong());
  for (HWND hwnd : TopLevelWindows()) PostMessage(hwnd, id, wParam, lParam);
}

}  // namespace platform

#include "platform/bus/PeerWindow.h"

#include <QtCore/QByteArray>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCallWatcher>

#include <atomic>
#include <string>

#include "platform/bus/BusMessageNames.h"
#include "platform/bus/MessageBus.h"
#include "platform/trace/DebugOutput.h"

namespace platform {
namespace {

std::atomic<int> g_timeout_ms{kPeerCallTimeoutMs};

// A title becomes the last element of a bus name: ASCII letters, digits, '_'
// and '-', not starting with a digit.
bool IsBusNameElement(std::string_view title) {
  if (title.empty() || (title[0] >= '0' && title[0] <= '9')) return false;
  if (title.size() + sizeof kBusPeerWindowPrefix > 255) return false;
  for (char c : title) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

QString PeerName(std::string_view title) {
  return QString::fromLatin1(kBusPeerWindowPrefix) +
         QString::fromLatin1(title.data(), static_cast<qsizetype>(title.size()));
}

}  // namespace

void SetPeerCallTimeoutMs(int milliseconds) { g_timeout_ms.store(milliseconds); }

bool FindPeerWindow(std::string_view title) {
  if (!IsBusNameElement(title) || !ConnectMessageBus()) return false;
  QDBusConnection bus = QDBusConnection::sessionBus();
  QDBusMessage ask = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
  ask << PeerName(title);
  QDBusMessage reply = bus.call(ask, QDBus::Block, g_timeout_ms.load());
  return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1 &&
         reply.arguments()[0].toBool();
}

bool SendCopyDataToPeer(std::string_view title, const COPYDATASTRUCT& data) {
  if (!IsBusNameElement(title) || data.cbData > kBusCopyDataLimit ||
      (data.cbData > 0 && data.lpData == nullptr) || !ConnectMessageBus())
    return false;
  QDBusConnection bus = QDBusConnection::sessionBus();
  QDBusMessage call = QDBusMessage::createMethodCall(
      PeerName(title), QString::fromLatin1(kBusObjectPath), QString::fromLatin1(kBusInterface),
      QStringLiteral("CopyData"));
  call << static_cast<qulonglong>(data.dwData)
       << QByteArray(static_cast<const char*>(data.lpData), static_cast<qsizetype>(data.cbData));
  // A peer that hangs must never hold the caller: the answer is awaited by the
  // event loop, and only for the time-out.
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, g_timeout_ms.load()));
  const std::string peer(title);
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished,
                   [peer](QDBusPendingCallWatcher* finished) {
                     if (finished->isError())
                       DebugOutput("bus: window " + peer + " did not take the data: " +
                                   finished->error().message().toStdString() + "\n");
                     finished->deleteLater();
                   });
  return true;
}

}  // namespace platform

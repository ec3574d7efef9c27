#include "platform/bus/MessageBus.h"

#include <QtCore/QCoreApplication>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusReply>

#include <atomic>

#include "platform/bus/BroadcastRelay.h"
#include "platform/bus/BusMessageNames.h"
#include "platform/bus/BusObject.h"
#include "platform/message/Broadcast.h"
#include "platform/trace/DebugOutput.h"

namespace platform {
namespace {

enum class State { kNotTried, kConnected, kNoBus };

// Set and read on the UI thread.
State g_state = State::kNotTried;
BusNameClaim g_claim = BusNameClaim::kNoBus;
bool g_claimed = false;

// Process-wide and never destroyed: the hook may run on any thread until exit.
BroadcastRelay* Relay() {
  static BroadcastRelay* relay = new BroadcastRelay;
  return relay;
}

}  // namespace

bool ConnectMessageBus() {
  if (g_state != State::kNotTried) return g_state == State::kConnected;
  if (QCoreApplication::instance() == nullptr) {
    DebugOutput("bus: the application object does not exist yet\n");
    return false;
  }
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    g_state = State::kNoBus;
    DebugOutput("bus: no session bus (" + bus.lastError().message().toStdString() +
                "), running alone\n");
    return false;
  }
  g_state = State::kConnected;
  SetBroadcastHook(Relay());
  return true;
}

BusNameClaim ClaimBusName() {
  if (g_claimed) return g_claim;
  if (!ConnectMessageBus()) return BusNameClaim::kNoBus;
  g_claimed = true;
  QDBusConnection bus = QDBusConnection::sessionBus();
  // The object and the signal subscription come first, so a caller that finds
  // the name also finds the interface.
  static BusObject* object = new BusObject;
  const QString path = QString::fromLatin1(kBusObjectPath);
  if (!bus.registerVirtualObject(path, object, QDBusConnection::SingleNode)) {
    DebugOutput("bus: cannot export " + path.toStdString() + "\n");
    g_claim = BusNameClaim::kNoBus;
    return g_claim;
  }
  QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
      bus.interface()->registerService(QString::fromLatin1(kBusServiceName),
                                       QDBusConnectionInterface::DontQueueService,
                                       QDBusConnectionInterface::DontAllowReplacement);
  if (!reply.isValid()) {
    DebugOutput("bus: cannot request " + std::string(kBusServiceName) + ": " +
                reply.error().message().toStdString() + "\n");
    g_claim = BusNameClaim::kNoBus;
  } else if (reply.value() != QDBusConnectionInterface::ServiceRegistered) {
    g_claim = BusNameClaim::kOwnedByOther;
  } else {
    g_claim = BusNameClaim::kOwned;
    if (!Relay()->Listen()) DebugOutput("bus: cannot listen for broadcasts\n");
  }
  if (g_claim != BusNameClaim::kOwned) bus.unregisterObject(path);
  return g_claim;
}

}  // namespace platform

#include "platform/bus/BusNameOwner.h"

#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>

#include "platform/bus/BusMessageNames.h"
#include "platform/process/ProcessName.h"
#include "platform/trace/DebugOutput.h"
#include "platform/trace/OneLineText.h"

namespace platform {
namespace {

// The first argument of a method call's reply; none for an error or a time-out.
std::optional<QVariant> Call(const QString& service, const QString& path, const QString& interface,
                             const QString& method, const QVariantList& arguments,
                             std::chrono::milliseconds timeout) {
  QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
  call.setArguments(arguments);
  const QDBusMessage reply =
      QDBusConnection::sessionBus().call(call, QDBus::Block, static_cast<int>(timeout.count()));
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
    DebugOutput("bus: " + method.toStdString() + " on " + service.toStdString() + ": " +
                reply.errorMessage().toStdString() + "\n");
    return std::nullopt;
  }
  return reply.arguments().first();
}

std::optional<QVariant> AskBus(const char* method, const QString& name,
                               std::chrono::milliseconds timeout) {
  return Call(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
              QStringLiteral("org.freedesktop.DBus"), QString::fromLatin1(method), {name}, timeout);
}

}  // namespace

BusNameOwner DescribeBusNameOwner(std::chrono::milliseconds timeout) {
  BusNameOwner owner;
  // The owner's unique name, so every question goes to one connection even
  // when the name changes hands meanwhile.
  const std::optional<QVariant> unique =
      AskBus("GetNameOwner", QString::fromLatin1(kBusServiceName), timeout);
  if (!unique) return owner;
  const QString connection = unique->toString();
  if (const std::optional<QVariant> pid = AskBus("GetConnectionUnixProcessID", connection, timeout)) {
    owner.pid = pid->toUInt();
    owner.processName = ProcessName(*owner.pid);
  }
  const std::optional<QVariant> description =
      Call(connection, QString::fromLatin1(kBusObjectPath),
           QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"), {},
           timeout);
  owner.isProgram =
      description && description->toString().contains(
                         QStringLiteral("<interface name=\"%1\"").arg(QLatin1String(kBusInterface)));
  DebugOutput("bus: " + std::string(kBusServiceName) + " is held by " + connection.toStdString() +
              (owner.pid ? " (process " + std::to_string(*owner.pid) + " " +
                               OneLineText(owner.processName) + ")"
                         : std::string()) +
              (owner.isProgram ? ", a running TQ580\n" : ", which does not answer as TQ580\n"));
  return owner;
}

}  // namespace platform

// A stand-in for a program start, driven by the instance tests:
//   instance_probe lock <file>   claims the lock file only
//   instance_probe start         claims the single instance as the program
//                                does; a second instance broadcasts "TQ580"
//                                with (0, 1), as the program's start does
//   instance_probe hold [name]   owns the program's bus name without serving
//                                the program's object, as another program might;
//                                named `name` (at most 15 bytes) when given
// Prints "first", "second", "held <pid> <process name>" or "holding"; a first
// instance and a holder keep their claim until standard input closes.
#include <sys/prctl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusReply>
#include <cstdio>
#include <cstring>

#include "platform/bus/BusMessageNames.h"
#include "platform/instance/InstanceLock.h"
#include "platform/instance/SingleInstance.h"
#include "platform/message/Broadcast.h"
#include "platform/message/RegisteredMessages.h"
#include "platform/message/WindowMessages.h"

namespace {

int Report(const char* outcome, bool keep) {
  std::printf("%s\n", outcome);
  std::fflush(stdout);
  if (keep) {
    char byte;
    while (::read(0, &byte, 1) > 0) {
    }
  }
  return 0;
}

int Start() {
  using Outcome = platform::InstanceClaim::Outcome;
  const UINT activate = RegisterWindowMessageW("TQ580");
  const platform::InstanceClaim claim = platform::ClaimSingleInstance();
  switch (claim.outcome) {
    case Outcome::kFirst:
      return Report("first", true);
    case Outcome::kRunning:
      BroadcastSystemMessageW(BSF_POSTMESSAGE, BSM_APPLICATIONS, activate, 0, 1);
      return Report("second", false);
    case Outcome::kNameHeld:
      break;
  }
  const std::string held = "held " + std::to_string(claim.holder.pid.value_or(0)) + " " +
                           claim.holder.processName;
  return Report(held.c_str(), false);
}

int Hold(const char* name) {
  if (name != nullptr && ::prctl(PR_SET_NAME, name) != 0) return 1;
  const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
      QDBusConnection::sessionBus().interface()->registerService(
          QString::fromLatin1(platform::kBusServiceName));
  const bool owned =
      reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered;
  return owned ? Report("holding", true) : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "lock") == 0) {
    const bool first = platform::ClaimInstanceLock(argv[2]);
    return Report(first ? "first" : "second", first);
  }
  QCoreApplication app(argc, argv);
  if (argc == 2 && std::strcmp(argv[1], "start") == 0) return Start();
  if (argc >= 2 && argc <= 3 && std::strcmp(argv[1], "hold") == 0)
    return Hold(argc == 3 ? argv[2] : nullptr);
  return 2;
}

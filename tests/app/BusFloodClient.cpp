// Another program flooding the running program with game messages over the
// session bus: CALLS PostMessage calls sent back to back without waiting for
// their answers. Prints "sent" once all are on the bus, then, when the
// answers are in (or the program is gone), how many were taken, refused as
// over the limit, and failed otherwise.
//   bus_flood_client CALLS
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int calls = argc > 1 ? std::atoi(argv[1]) : 10000;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    std::fprintf(stderr, "bus_flood_client: no session bus\n");
    return 1;
  }
  int answered = 0, taken = 0, limited = 0, failed = 0;
  for (int i = 0; i < calls; ++i) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        "org.tq580.TQ580", "/org/tq580/TQ580", "org.tq580.TQ580.Messages", "PostMessage");
    const bool kill = i % 2 != 0;
    call << QString(kill ? "Game_Kill" : "Game_Start") << qulonglong(kill ? 1 : 0)
         << qlonglong(i % 7 + 1);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 30000), &app);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [&](QDBusPendingCallWatcher* w) {
      const QDBusMessage reply = w->reply();
      if (reply.type() == QDBusMessage::ReplyMessage)
        ++taken;
      else if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.LimitsExceeded"))
        ++limited;
      else
        ++failed;
      w->deleteLater();
      if (++answered == calls) app.quit();
    });
  }
  // asyncCall hands each message to the bus connection's writer; a blocking
  // round trip behind them returns once they are all written.
  bus.call(QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                          "org.freedesktop.DBus", "GetId"));
  std::printf("sent %d\n", calls);
  std::fflush(stdout);
  app.exec();
  std::printf("taken %d limited %d failed %d\n", taken, limited, failed);
  return 0;
}

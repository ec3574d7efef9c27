// A StatusNotifierWatcher for end-to-end tests: lets a program's tray icon
// register on a private session bus and prints each item's bus name and path
// on standard output, one per line. With --poll it behaves as a broken tray:
// no host, and every registered item asked for its properties without pause.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QObject>
#include <QStringList>

#include <cstdio>

class Watcher : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
  Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
  Q_PROPERTY(int ProtocolVersion READ protocolVersion)
  Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
  // With --poll: how many of its calls an item answered (a gone item answers none).
  Q_PROPERTY(int AnsweredPolls READ answeredPolls)

 public:
  explicit Watcher(bool poll) : poll_(poll) {}
  bool hostRegistered() const { return !poll_; }
  int protocolVersion() const { return 0; }
  QStringList items() const { return items_; }
  int answeredPolls() const { return answered_; }

 public slots:
  void RegisterStatusNotifierItem(const QString& service) {
    QString item = service;
    if (!item.startsWith('/'))
      item = service + " /StatusNotifierItem";
    else
      item = message().service() + " " + service;
    items_ << item;
    std::printf("%s\n", item.toUtf8().constData());
    std::fflush(stdout);
    if (poll_) {
      const QStringList parts = item.split(' ');
      for (int i = 0; i < kCallsInFlight; ++i) Poll(parts[0], parts[1]);
    }
  }
  void RegisterStatusNotifierHost(const QString&) {}

 signals:
  void StatusNotifierItemRegistered(const QString&);
  void StatusNotifierHostRegistered();

 private:
  static constexpr int kCallsInFlight = 8;

  // Asks again as soon as each answer (or error) is in, for as long as it runs.
  void Poll(const QString& service, const QString& path) {
    QDBusMessage call = QDBusMessage::createMethodCall(service, path,
                                                       "org.freedesktop.DBus.Properties", "Get");
    call << QString("org.kde.StatusNotifierItem") << QString("Menu");
    auto* pending =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [this, service, path](QDBusPendingCallWatcher* done) {
              done->deleteLater();
              if (!done->isError()) ++answered_;
              Poll(service, path);
            });
  }

  bool poll_;
  int answered_ = 0;
  QStringList items_;
};

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  Watcher watcher(app.arguments().contains("--poll"));
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.registerObject("/StatusNotifierWatcher", &watcher,
                          QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties |
                              QDBusConnection::ExportAllSignals) ||
      !bus.registerService("org.kde.StatusNotifierWatcher")) {
    std::fprintf(stderr, "cannot serve the watcher\n");
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  return app.exec();
}

#include "TestTrayWatcher.moc"

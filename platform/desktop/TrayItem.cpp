#include "platform/desktop/TrayItem.h"

#include <unistd.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QObject>
#include <QtCore/QtEndian>
#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusMetaType>
#include <QtDBus/QDBusObjectPath>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtDBus/QDBusServiceWatcher>
#include <atomic>
#include <utility>

#include "platform/message/MessageQueue.h"
#include "platform/message/WindowMessages.h"
#include "platform/trace/DebugOutput.h"

// The item's types on the bus: an icon (width, height, ARGB bytes in network
// order) and a tooltip (icon name, icons, title, text).
struct TrayBusIcon {
  int width = 0;
  int height = 0;
  QByteArray argb;
};
using TrayBusIcons = QList<TrayBusIcon>;
struct TrayBusToolTip {
  QString iconName;
  TrayBusIcons icons;
  QString title;
  QString text;
};
Q_DECLARE_METATYPE(TrayBusIcon)
Q_DECLARE_METATYPE(TrayBusToolTip)

QDBusArgument& operator<<(QDBusArgument& out, const TrayBusIcon& icon) {
  out.beginStructure();
  out << icon.width << icon.height << icon.argb;
  out.endStructure();
  return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, TrayBusIcon& icon) {
  in.beginStructure();
  in >> icon.width >> icon.height >> icon.argb;
  in.endStructure();
  return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const TrayBusToolTip& tip) {
  out.beginStructure();
  out << tip.iconName << tip.icons << tip.title << tip.text;
  out.endStructure();
  return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, TrayBusToolTip& tip) {
  in.beginStructure();
  in >> tip.iconName >> tip.icons >> tip.title >> tip.text;
  in.endStructure();
  return in;
}

namespace platform {
namespace {

constexpr char kItemPath[] = "/StatusNotifierItem";
constexpr char kWatcherPath[] = "/StatusNotifierWatcher";

void RegisterBusTypes() {
  static const bool registered = [] {
    qDBusRegisterMetaType<TrayBusIcon>();
    qDBusRegisterMetaType<TrayBusIcons>();
    qDBusRegisterMetaType<TrayBusToolTip>();
    return true;
  }();
  (void)registered;
}

TrayBusIcons BusIcons(const std::vector<TrayIconImage>& images) {
  TrayBusIcons icons;
  for (const TrayIconImage& image : images) {
    if (image.width <= 0 || image.height <= 0 ||
        image.argb.size() != static_cast<size_t>(image.width) * image.height)
      continue;
    TrayBusIcon icon{image.width, image.height, QByteArray()};
    icon.argb.resize(static_cast<qsizetype>(image.argb.size() * 4));
    auto* out = reinterpret_cast<uint32_t*>(icon.argb.data());
    for (size_t i = 0; i < image.argb.size(); ++i) out[i] = qToBigEndian(image.argb[i]);
    icons << icon;
  }
  return icons;
}

}  // namespace

// The exported item: what the tray reads and the clicks it passes on.
class TrayItemObject : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
  Q_PROPERTY(QString Category READ Category)
  Q_PROPERTY(QString Id READ Id)
  Q_PROPERTY(QString Title READ Title)
  Q_PROPERTY(QString Status READ Status)
  Q_PROPERTY(int WindowId READ WindowId)
  Q_PROPERTY(QString IconName READ EmptyName)
  Q_PROPERTY(TrayBusIcons IconPixmap READ IconPixmap)
  Q_PROPERTY(QString OverlayIconName READ EmptyName)
  Q_PROPERTY(TrayBusIcons OverlayIconPixmap READ NoIcons)
  Q_PROPERTY(QString AttentionIconName READ EmptyName)
  Q_PROPERTY(TrayBusIcons AttentionIconPixmap READ NoIcons)
  Q_PROPERTY(QString AttentionMovieName READ EmptyName)
  Q_PROPERTY(TrayBusToolTip ToolTip READ ToolTip)
  Q_PROPERTY(bool ItemIsMenu READ ItemIsMenu)
  Q_PROPERTY(QDBusObjectPath Menu READ Menu)

 public:
  explicit TrayItemObject(const TrayItemOptions& options)
      : owner_(options.owner),
        id_(options.id),
        clickMessage_(options.clickMessage),
        title_(QString::fromStdString(options.title)),
        tooltip_(QString::fromStdString(options.tooltip)),
        icons_(BusIcons(options.icon)) {}

  QString Category() const { return QStringLiteral("ApplicationStatus"); }
  QString Id() const { return QStringLiteral("tq580"); }
  QString Title() const { return title_; }
  QString Status() const { return QStringLiteral("Active"); }
  int WindowId() const { return 0; }
  QString EmptyName() const { return QString(); }
  TrayBusIcons IconPixmap() const { return icons_; }
  TrayBusIcons NoIcons() const { return {}; }
  TrayBusToolTip ToolTip() const { return {QString(), {}, tooltip_, QString()}; }
  // The tray asks for the context menu by ContextMenu: the program draws its own.
  bool ItemIsMenu() const { return false; }
  QDBusObjectPath Menu() const { return QDBusObjectPath(QStringLiteral("/NO_DBUSMENU")); }

 public slots:
  void Activate(int, int) { Post(WM_LBUTTONUP); }
  void ContextMenu(int, int) { Post(WM_RBUTTONUP); }
  void SecondaryActivate(int, int) {}
  void Scroll(int, const QString&) {}

 signals:
  void NewTitle();
  void NewIcon();
  void NewAttentionIcon();
  void NewOverlayIcon();
  void NewToolTip();
  void NewStatus(const QString& status);

 private:
  void Post(LPARAM what) {
    if (owner_ && clickMessage_) ::PostMessage(owner_, clickMessage_, id_, what);
  }

  HWND owner_;
  UINT id_;
  UINT clickMessage_;
  QString title_;
  QString tooltip_;
  TrayBusIcons icons_;
};

struct TrayItem::State {
  explicit State(TrayItemOptions options)
      : owner(options.owner),
        hostMessage(options.hostMessage),
        bus(QDBusConnection::sessionBus()),
        item(options) {}

  // Asks the watcher to show the item. A tray that refuses it counts as none:
  // the window must not hide into a tray that does not show it.
  void Register() {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(kTrayWatcherName), QString::fromLatin1(kWatcherPath),
        QString::fromLatin1(kTrayWatcherName), QStringLiteral("RegisterStatusNotifierItem"));
    call << service;
    auto* pending = new QDBusPendingCallWatcher(bus.asyncCall(call), &item);
    QObject::connect(pending, &QDBusPendingCallWatcher::finished, &item,
                     [this](QDBusPendingCallWatcher* done) {
                       done->deleteLater();
                       if (!done->isError()) return;
                       DebugOutput("tray: the tray refused the icon: " +
                                   done->error().message().toStdString() + "\n");
                       SetHost(false);
                     });
  }

  void OnWatcherOwnerChanged(const QString& oldOwner, const QString& newOwner) {
    const bool present = !newOwner.isEmpty();
    // A new watcher (first, or in place of one that went) knows nothing of the item.
    if (present && (!hasHost || !oldOwner.isEmpty())) Register();
    if (present != hasHost)
      DebugOutput(present ? "tray: a tray appeared on the bus\n" : "tray: the tray left the bus\n");
    SetHost(present);
  }

  void SetHost(bool present) {
    if (present == hasHost) return;
    hasHost = present;
    if (owner && hostMessage) ::PostMessage(owner, hostMessage, present ? 1 : 0, 0);
  }

  HWND owner;
  UINT hostMessage;
  QDBusConnection bus;
  TrayItemObject item;
  QString service;
  bool exported = false;
  bool hasHost = false;
  std::unique_ptr<QDBusServiceWatcher> watcher;
};

TrayItem::TrayItem(TrayItemOptions options) {
  RegisterBusTypes();
  state_ = std::make_unique<State>(std::move(options));
  State& s = *state_;
  if (QCoreApplication::instance() == nullptr || !s.bus.isConnected()) {
    DebugOutput("tray: no session bus; no tray icon\n");
    return;
  }
  static std::atomic<int> count{0};
  s.service = QStringLiteral("org.kde.StatusNotifierItem-%1-%2").arg(getpid()).arg(++count);
  if (!s.bus.registerObject(QString::fromLatin1(kItemPath), &s.item,
                            QDBusConnection::ExportAllContents)) {
    DebugOutput("tray: cannot export the tray icon on the bus\n");
    return;
  }
  s.exported = true;
  if (!s.bus.registerService(s.service))
    DebugOutput("tray: cannot own " + s.service.toStdString() + "\n");
  // Watched before the first look, so a tray that starts in between is seen.
  s.watcher = std::make_unique<QDBusServiceWatcher>(QString::fromLatin1(kTrayWatcherName), s.bus,
                                                    QDBusServiceWatcher::WatchForOwnerChange);
  QObject::connect(s.watcher.get(), &QDBusServiceWatcher::serviceOwnerChanged, &s.item,
                   [&s](const QString&, const QString& oldOwner, const QString& newOwner) {
                     s.OnWatcherOwnerChanged(oldOwner, newOwner);
                   });
  s.hasHost = s.bus.interface()->isServiceRegistered(QString::fromLatin1(kTrayWatcherName));
  if (s.hasHost) s.Register();
}

TrayItem::~TrayItem() {
  State& s = *state_;
  s.watcher.reset();
  if (!s.exported) return;
  // The watcher drops the item when its name goes.
  if (!s.service.isEmpty()) s.bus.unregisterService(s.service);
  s.bus.unregisterObject(QString::fromLatin1(kItemPath));
}

bool TrayItem::HasHost() const { return state_->hasHost; }

}  // namespace platform

#include "TrayItem.moc"

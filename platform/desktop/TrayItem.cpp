#include "platform/desktop/TrayItem.h"

#include <unistd.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QObject>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtCore/QtEndian>
#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusMetaType>
#include <QtDBus/QDBusObjectPath>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtDBus/QDBusServiceWatcher>
#include <QtDBus/QDBusVariant>
#include <algorithm>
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
// The menu's types: a layout node (id, properties, children as variants), an
// entry's properties (id, properties) and an event of a group (id, name, data,
// time).
struct TrayMenuNode {
  int id = 0;
  QVariantMap properties;
  std::vector<TrayMenuNode> children;
};
struct TrayMenuProperties {
  int id = 0;
  QVariantMap properties;
};
using TrayMenuPropertiesList = QList<TrayMenuProperties>;
struct TrayMenuEvent {
  int id = 0;
  QString name;
  QDBusVariant data;
  uint time = 0;
};
using TrayMenuEvents = QList<TrayMenuEvent>;
Q_DECLARE_METATYPE(TrayBusIcon)
Q_DECLARE_METATYPE(TrayBusToolTip)
Q_DECLARE_METATYPE(TrayMenuNode)
Q_DECLARE_METATYPE(TrayMenuProperties)
Q_DECLARE_METATYPE(TrayMenuEvent)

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

QDBusArgument& operator<<(QDBusArgument& out, const TrayMenuNode& node) {
  out.beginStructure();
  out << node.id << node.properties;
  out.beginArray(qMetaTypeId<QDBusVariant>());
  for (const TrayMenuNode& child : node.children) out << QDBusVariant(QVariant::fromValue(child));
  out.endArray();
  out.endStructure();
  return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, TrayMenuNode& node) {
  in.beginStructure();
  in >> node.id >> node.properties;
  node.children.clear();
  in.beginArray();
  while (!in.atEnd()) {
    QDBusVariant child;
    in >> child;
    node.children.push_back(qdbus_cast<TrayMenuNode>(child.variant()));
  }
  in.endArray();
  in.endStructure();
  return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const TrayMenuProperties& entry) {
  out.beginStructure();
  out << entry.id << entry.properties;
  out.endStructure();
  return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, TrayMenuProperties& entry) {
  in.beginStructure();
  in >> entry.id >> entry.properties;
  in.endStructure();
  return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const TrayMenuEvent& event) {
  out.beginStructure();
  // An empty variant has no type on the bus: the type's signature is taken
  // from a default value, so it carries an integer instead.
  const QDBusVariant data =
      event.data.variant().isValid() ? event.data : QDBusVariant(QVariant(0));
  out << event.id << event.name << data << event.time;
  out.endStructure();
  return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, TrayMenuEvent& event) {
  in.beginStructure();
  in >> event.id >> event.name >> event.data >> event.time;
  in.endStructure();
  return in;
}

namespace platform {
namespace {

constexpr char kItemPath[] = "/StatusNotifierItem";
constexpr char kMenuPath[] = "/MenuBar";
constexpr char kWatcherPath[] = "/StatusNotifierWatcher";

void RegisterBusTypes() {
  static const bool registered = [] {
    qDBusRegisterMetaType<TrayBusIcon>();
    qDBusRegisterMetaType<TrayBusIcons>();
    qDBusRegisterMetaType<TrayBusToolTip>();
    qDBusRegisterMetaType<TrayMenuNode>();
    qDBusRegisterMetaType<TrayMenuProperties>();
    qDBusRegisterMetaType<TrayMenuPropertiesList>();
    qDBusRegisterMetaType<TrayMenuEvent>();
    qDBusRegisterMetaType<TrayMenuEvents>();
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

// An entry of the watcher's item list ("service", "service/path" or
// "service path") names this service or connection.
bool NamesItem(const QString& entry, const QString& service, const QString& unique) {
  const qsizetype end = entry.indexOf(QRegularExpression(QStringLiteral("[/ ]")));
  const QString name = end < 0 ? entry : entry.left(end);
  return !name.isEmpty() && (name == service || name == unique);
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
  // A left click activates; trays that draw menus read the menu object, the
  // others ask for the program's own menu by ContextMenu.
  bool ItemIsMenu() const { return false; }
  QDBusObjectPath Menu() const { return QDBusObjectPath(QString::fromLatin1(kMenuPath)); }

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

// The item's menu as the tray reads it: a root (id 0) whose children are the
// entries, ids 1..n in order.
class TrayMenuObject : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
  Q_PROPERTY(uint Version READ Version)
  Q_PROPERTY(QString TextDirection READ TextDirection)
  Q_PROPERTY(QString Status READ Status)
  Q_PROPERTY(QStringList IconThemePath READ IconThemePath)

 public:
  explicit TrayMenuObject(const TrayItemOptions& options)
      : onEntry_(options.onMenuEntry) {
    SetEntries(options.menu);
  }

  void SetEntries(const std::vector<std::string>& entries) {
    entries_.clear();
    for (const std::string& entry : entries) entries_ << QString::fromStdString(entry);
    ++revision_;
  }
  void AnnounceLayout() { emit LayoutUpdated(revision_, 0); }

  uint Version() const { return 3; }
  QString TextDirection() const { return QStringLiteral("ltr"); }
  QString Status() const { return QStringLiteral("normal"); }
  QStringList IconThemePath() const { return {}; }

 public slots:
  uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                 TrayMenuNode& layout) {
    DebugOutput("tray: the tray reads the icon's menu\n");
    layout = Node(parentId, propertyNames);
    if (parentId == 0 && recursionDepth != 0)
      for (int id = 1; id <= entries_.size(); ++id)
        layout.children.push_back(Node(id, propertyNames));
    return revision_;
  }
  TrayMenuPropertiesList GetGroupProperties(const QList<int>& ids,
                                            const QStringList& propertyNames) {
    TrayMenuPropertiesList found;
    for (const int id : ids)
      if (Known(id)) found << TrayMenuProperties{id, Node(id, propertyNames).properties};
    return found;
  }
  QDBusVariant GetProperty(int id, const QString& name) {
    return QDBusVariant(Node(id, {name}).properties.value(name));
  }
  void Event(int id, const QString& eventId, const QDBusVariant&, uint) { Run(id, eventId); }
  // The parameter names its type in full: the bus finds a slot's types by
  // their names, and an alias's name is not registered.
  QList<int> EventGroup(const QList<TrayMenuEvent>& events) {
    QList<int> unknown;
    for (const TrayMenuEvent& event : events) {
      if (Known(event.id))
        Run(event.id, event.name);
      else
        unknown << event.id;
    }
    return unknown;
  }
  bool AboutToShow(int id) {
    QList<int> idErrors;
    AboutToShowGroup({id}, idErrors);
    return false;
  }
  QList<int> AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors) {
    if (ids.contains(0)) DebugOutput("tray: the tray opens the icon's menu\n");
    for (const int id : ids)
      if (!Known(id)) idErrors << id;
    return {};
  }

 signals:
  void LayoutUpdated(uint revision, int parent);

 private:
  bool Known(int id) const { return id >= 0 && id <= entries_.size(); }

  // The properties asked for (all when none are named).
  TrayMenuNode Node(int id, const QStringList& names) const {
    QVariantMap all;
    if (id == 0) {
      all[QStringLiteral("children-display")] = QStringLiteral("submenu");
    } else if (Known(id)) {
      all[QStringLiteral("label")] = entries_[id - 1];
      all[QStringLiteral("enabled")] = true;
      all[QStringLiteral("visible")] = true;
    }
    if (names.isEmpty()) return {id, all, {}};
    QVariantMap asked;
    for (const QString& name : names)
      if (all.contains(name)) asked[name] = all[name];
    return {id, asked, {}};
  }

  void Run(int id, const QString& eventId) {
    if (eventId != QStringLiteral("clicked") || id < 1 || id > entries_.size() || !onEntry_)
      return;
    onEntry_(static_cast<size_t>(id - 1));
  }

  std::function<void(size_t)> onEntry_;
  QStringList entries_;
  uint revision_ = 0;
};

// Signals of the tray's watcher that may make it show the item.
class TrayWatcherSignals : public QObject {
  Q_OBJECT

 public:
  explicit TrayWatcherSignals(std::function<void()> changed) : changed_(std::move(changed)) {}

 public slots:
  void HostRegistered() { changed_(); }
  void ItemRegistered(const QString&) { changed_(); }

 private:
  std::function<void()> changed_;
};

struct TrayItem::State {
  explicit State(TrayItemOptions options)
      : owner(options.owner),
        hostMessage(options.hostMessage),
        bus(QDBusConnection::sessionBus()),
        itemBus(QString()),
        item(options),
        menu(options),
        watcherSignals([this] { OnWatcherSignal(); }) {
    shownBound.setSingleShot(true);
    shownBound.setInterval(options.shownBoundMs);
    QObject::connect(&shownBound, &QTimer::timeout, &item, [this] { OnNotShown(); });
  }

  // The item and its menu on a connection of their own, so that dropping the
  // connection takes every call a tray still sends them to the bus daemon.
  bool Export() {
    if (exported) return true;
    static std::atomic<int> count{0};
    const int n = ++count;
    connectionName = QStringLiteral("tq580-tray-%1").arg(n);
    itemBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName);
    service = QStringLiteral("org.kde.StatusNotifierItem-%1-%2").arg(getpid()).arg(n);
    if (!itemBus.isConnected() ||
        !itemBus.registerObject(QString::fromLatin1(kItemPath), &item,
                                QDBusConnection::ExportAllContents) ||
        !itemBus.registerObject(QString::fromLatin1(kMenuPath), &menu,
                                QDBusConnection::ExportAllContents)) {
      DebugOutput("tray: cannot export the tray icon on the bus\n");
      Withdraw();
      return false;
    }
    if (!itemBus.registerService(service))
      DebugOutput("tray: cannot own " + service.toStdString() + "\n");
    exported = true;
    return true;
  }

  void Withdraw() {
    shownBound.stop();
    if (connectionName.isEmpty()) return;
    itemBus.unregisterObject(QString::fromLatin1(kItemPath));
    itemBus.unregisterObject(QString::fromLatin1(kMenuPath));
    itemBus = QDBusConnection(QString());
    QDBusConnection::disconnectFromBus(connectionName);
    connectionName.clear();
    exported = false;
  }

  // Asks the watcher to show the item, then waits for a host to list it.
  void Register() {
    if (!Export()) return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(kTrayWatcherName), QString::fromLatin1(kWatcherPath),
        QString::fromLatin1(kTrayWatcherName), QStringLiteral("RegisterStatusNotifierItem"));
    call << service;
    auto* pending = new QDBusPendingCallWatcher(itemBus.asyncCall(call), &item);
    QObject::connect(pending, &QDBusPendingCallWatcher::finished, &item,
                     [this](QDBusPendingCallWatcher* done) {
                       done->deleteLater();
                       if (done->isError()) {
                         DebugOutput("tray: the tray refused the icon: " +
                                     done->error().message().toStdString() + "\n");
                         Withdraw();
                         SetHost(false);
                         return;
                       }
                       if (!shownBound.isActive() && !hasHost) shownBound.start();
                       CheckShown();
                     });
  }

  // Whether a host runs and lists the item; the bound ends the wait.
  void CheckShown() {
    if (!exported) return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(kTrayWatcherName), QString::fromLatin1(kWatcherPath),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
    call << QString::fromLatin1(kTrayWatcherName);
    auto* pending = new QDBusPendingCallWatcher(bus.asyncCall(call), &item);
    QObject::connect(pending, &QDBusPendingCallWatcher::finished, &item,
                     [this](QDBusPendingCallWatcher* done) {
                       done->deleteLater();
                       if (done->isError() || !exported) return;
                       const QVariantMap values =
                           qdbus_cast<QVariantMap>(done->reply().arguments().value(0));
                       const bool host =
                           values.value(QStringLiteral("IsStatusNotifierHostRegistered")).toBool();
                       const QStringList items =
                           values.value(QStringLiteral("RegisteredStatusNotifierItems"))
                               .toStringList();
                       const QString unique = itemBus.baseService();
                       const bool listed = std::any_of(items.begin(), items.end(),
                                                       [&](const QString& entry) {
                                                         return NamesItem(entry, service, unique);
                                                       });
                       if (!host || !listed) return;
                       shownBound.stop();
                       SetHost(true);
                     });
  }

  void OnNotShown() {
    DebugOutput("tray: the tray does not show the icon; counted as no tray\n");
    Withdraw();
    SetHost(false);
  }

  // A host that registers later, or an item listed late.
  void OnWatcherSignal() {
    if (!watcherPresent) return;
    if (!exported)
      Register();
    else if (!hasHost)
      CheckShown();
  }

  void OnWatcherOwnerChanged(const QString& oldOwner, const QString& newOwner) {
    const bool present = !newOwner.isEmpty();
    watcherPresent = present;
    if (!present) {
      shownBound.stop();
      if (hasHost) DebugOutput("tray: the tray left the bus\n");
      SetHost(false);
      return;
    }
    // A new watcher (first, or in place of one that went) knows nothing of the item.
    DebugOutput("tray: a tray appeared on the bus\n");
    (void)oldOwner;
    Register();
  }

  void SetHost(bool present) {
    if (present == hasHost) return;
    hasHost = present;
    if (owner && hostMessage) ::PostMessage(owner, hostMessage, present ? 1 : 0, 0);
  }

  HWND owner;
  UINT hostMessage;
  QDBusConnection bus;
  QDBusConnection itemBus;
  QString connectionName;
  TrayItemObject item;
  TrayMenuObject menu;
  TrayWatcherSignals watcherSignals;
  QTimer shownBound;
  QString service;
  bool exported = false;
  bool watcherPresent = false;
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
  // Watched before the first look, so a tray that starts in between is seen.
  s.watcher = std::make_unique<QDBusServiceWatcher>(QString::fromLatin1(kTrayWatcherName), s.bus,
                                                    QDBusServiceWatcher::WatchForOwnerChange);
  QObject::connect(s.watcher.get(), &QDBusServiceWatcher::serviceOwnerChanged, &s.item,
                   [&s](const QString&, const QString& oldOwner, const QString& newOwner) {
                     s.OnWatcherOwnerChanged(oldOwner, newOwner);
                   });
  for (const auto& [signal, slot] :
       {std::pair{"StatusNotifierHostRegistered", SLOT(HostRegistered())},
        std::pair{"StatusNotifierItemRegistered", SLOT(ItemRegistered(QString))}})
    s.bus.connect(QString::fromLatin1(kTrayWatcherName), QString::fromLatin1(kWatcherPath),
                  QString::fromLatin1(kTrayWatcherName), QString::fromLatin1(signal),
                  &s.watcherSignals, slot);
  s.watcherPresent = s.bus.interface()->isServiceRegistered(QString::fromLatin1(kTrayWatcherName));
  if (s.watcherPresent) s.Register();
}

TrayItem::~TrayItem() {
  State& s = *state_;
  s.watcher.reset();
  // The watcher drops the item when its connection goes.
  s.Withdraw();
}

bool TrayItem::HasHost() const { return state_->hasHost; }

void TrayItem::SetMenu(std::vector<std::string> entries) {
  state_->menu.SetEntries(entries);
  if (state_->exported) state_->menu.AnnounceLayout();
}

}  // namespace platform

#include "TrayItem.moc"

#include "platform/desktop/TrayItem.h"

#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDBusVirtualObject>

#include "tests/platform/bus/BusTestSupport.h"
#include "tests/platform/message/RecordingWindow.h"

// A tray's event of a group, as trays send several at once.
struct GroupEvent {
  int id = 0;
  QString name;
  QDBusVariant data{QVariant(0)};
  uint time = 0;
};
Q_DECLARE_METATYPE(GroupEvent)

QDBusArgument& operator<<(QDBusArgument& out, const GroupEvent& event) {
  out.beginStructure();
  out << event.id << event.name << event.data << event.time;
  out.endStructure();
  return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, GroupEvent& event) {
  in.beginStructure();
  in >> event.id >> event.name >> event.data >> event.time;
  in.endStructure();
  return in;
}

namespace {

using platformtest::BusClient;
using platformtest::PumpUntil;
using platformtest::Received;
using platformtest::RecordingWindow;

constexpr UINT kClick = WM_USER + 11;
constexpr UINT kHost = WM_USER + 12;
constexpr UINT kIconId = 7;

// The desktop's tray in another program: records the items registered with
// it and, while its host runs, lists them as shown.
class FakeWatcher : public QDBusVirtualObject {
 public:
  std::vector<QString> items;
  bool refuses = false;
  bool hostRuns = true;

  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.member() == "GetAll") {
      QStringList listed;
      if (hostRuns)
        for (const QString& item : items) listed << item + "/StatusNotifierItem";
      const QVariantMap values{{"IsStatusNotifierHostRegistered", hostRuns},
                               {"RegisteredStatusNotifierItems", listed}};
      connection.send(message.createReply(QVariant::fromValue(values)));
      return true;
    }
    if (message.member() != "RegisterStatusNotifierItem") return false;
    items.push_back(message.arguments().value(0).toString());
    connection.send(refuses ? message.createErrorReply("org.kde.Error", "no room")
                            : message.createReply());
    return true;
  }
};

class TrayItemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tray_.connection().registerVirtualObject("/StatusNotifierWatcher", &watcher_));
  }
  bool StartTray() { return tray_.connection().registerService(platform::kTrayWatcherName); }
  bool StopTray() { return tray_.connection().unregisterService(platform::kTrayWatcherName); }

  platform::TrayItemOptions Options() {
    // One pixel of each channel's own value, to see the byte order on the bus.
    return {owner_.hwnd(),       kIconId,
            kClick,              kHost,
            "TQ580",             "TQ580 tip",
            {{1, 1, {0x11223344}}}, {"Settings", "About", "Exit"},
            [this](size_t index) { chosen_.push_back(index); },
            300};
  }
  bool OnBus(const QString& service) {
    return tray_.connection().interface()->isServiceRegistered(service);
  }
  std::vector<Received> Of(UINT msg) {
    std::vector<Received> found;
    for (const Received& received : owner_.messages())
      if (received.msg == msg) found.push_back(received);
    return found;
  }
  // A call from the tray to the registered item; pumps until the reply is in.
  QDBusMessage CallItem(const QString& service, const QString& interface, const QString& method,
                        const QList<QVariant>& args) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, "/StatusNotifierItem", interface, method);
    call.setArguments(args);
    QDBusPendingCall pending = tray_.connection().asyncCall(call, 10000);
    EXPECT_TRUE(PumpUntil([&] { return pending.isFinished(); }));
    return pending.reply();
  }

  BusClient tray_;
  FakeWatcher watcher_;
  RecordingWindow owner_;
  std::vector<size_t> chosen_;
};

TEST_F(TrayItemTest, ATrayThatStartsLaterGetsTheItemAndItsComingAndGoingIsPosted) {
  platform::TrayItem item(Options());
  EXPECT_FALSE(item.HasHost());

  ASSERT_TRUE(StartTray());
  ASSERT_TRUE(PumpUntil([&] { return !Of(kHost).empty() && watcher_.items.size() == 1; }));
  EXPECT_EQ(Of(kHost), (std::vector<Received>{{kHost, 1, 0}}));
  EXPECT_TRUE(item.HasHost());
  const QString service = watcher_.items[0];
  EXPECT_TRUE(service.startsWith("org.kde.StatusNotifierItem-")) << service.toStdString();

  // The tray draws the icon from ARGB bytes in network order.
  const QDBusMessage icon = CallItem(service, "org.freedesktop.DBus.Properties", "Get",
                                     {"org.kde.StatusNotifierItem", "IconPixmap"});
  ASSERT_EQ(icon.type(), QDBusMessage::ReplyMessage) << icon.errorMessage().toStdString();
  const QDBusArgument pixmaps =
      icon.arguments().value(0).value<QDBusVariant>().variant().value<QDBusArgument>();
  std::vector<QByteArray> images;
  pixmaps.beginArray();
  while (!pixmaps.atEnd()) {
    int width = 0, height = 0;
    QByteArray argb;
    pixmaps.beginStructure();
    pixmaps >> width >> height >> argb;
    pixmaps.endStructure();
    EXPECT_EQ(width * height * 4, argb.size());
    images.push_back(argb);
  }
  pixmaps.endArray();
  EXPECT_EQ(images, (std::vector<QByteArray>{QByteArray("\x11\x22\x33\x44", 4)}));

  // Clicks and context requests reach the owner as posted messages.
  for (const char* method : {"Activate", "ContextMenu"})
    EXPECT_EQ(CallItem(service, "org.kde.StatusNotifierItem", method, {100, 200}).type(),
              QDBusMessage::ReplyMessage)
        << method;
  ASSERT_TRUE(PumpUntil([&] { return Of(kClick).size() == 2; }));
  EXPECT_EQ(Of(kClick), (std::vector<Received>{{kClick, kIconId, WM_LBUTTONUP},
                                               {kClick, kIconId, WM_RBUTTONUP}}));

  ASSERT_TRUE(StopTray());
  ASSERT_TRUE(PumpUntil([&] { return Of(kHost).size() == 2; }));
  EXPECT_EQ(Of(kHost).back(), (Received{kHost, 0, 0}));
  EXPECT_FALSE(item.HasHost());

  // A tray that starts again knows nothing of the item: it is registered anew.
  ASSERT_TRUE(StartTray());
  ASSERT_TRUE(PumpUntil([&] { return Of(kHost).size() == 3 && watcher_.items.size() == 2; }));
  EXPECT_EQ(Of(kHost).back(), (Received{kHost, 1, 0}));
  EXPECT_EQ(watcher_.items[1], service);
}

TEST_F(TrayItemTest, ATrayRunningAtTheStartIsUsedOnceItListsTheItemWhichLeavesWithItsObject) {
  ASSERT_TRUE(StartTray());
  QString service;
  {
    platform::TrayItem item(Options());
    ASSERT_TRUE(PumpUntil([&] { return item.HasHost(); }));
    // Registered once, and the tray reported once.
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(watcher_.items.size(), 1u);
    EXPECT_EQ(Of(kHost), (std::vector<Received>{{kHost, 1, 0}}));
    service = watcher_.items[0];
    EXPECT_TRUE(OnBus(service));
  }
  // The tray drops an item whose name has gone (the daemon frees the name once
  // it has seen the item's own connection close).
  EXPECT_TRUE(PumpUntil([&] { return !OnBus(service); }));
}

// A tray that will not show the item is no tray: the owner never hears of a
// tray, so its window is not hidden where nothing brings it back, and the
// item leaves the bus, so a tray that keeps asking it costs nothing.
TEST_F(TrayItemTest, ATrayThatRefusesOrNeverShowsTheItemCountsAsNone) {
  for (const bool refuses : {true, false}) {
    SCOPED_TRACE(refuses ? "refuses" : "no host");
    watcher_.items.clear();
    watcher_.refuses = refuses;
    watcher_.hostRuns = false;
    platform::TrayItem item(Options());
    ASSERT_TRUE(StartTray());
    ASSERT_TRUE(PumpUntil([&] { return !watcher_.items.empty(); }));
    ASSERT_TRUE(PumpUntil([&] { return !OnBus(watcher_.items[0]); }));
    EXPECT_TRUE(Of(kHost).empty());
    EXPECT_FALSE(item.HasHost());
    ASSERT_TRUE(StopTray());
  }

  // A host that starts later gets the item again.
  watcher_.refuses = false;
  watcher_.items.clear();
  platform::TrayItem item(Options());
  ASSERT_TRUE(StartTray());
  ASSERT_TRUE(PumpUntil([&] { return !watcher_.items.empty() && !OnBus(watcher_.items[0]); }));
  watcher_.hostRuns = true;
  tray_.connection().send(QDBusMessage::createSignal(
      "/StatusNotifierWatcher", platform::kTrayWatcherName, "StatusNotifierHostRegistered"));
  ASSERT_TRUE(PumpUntil([&] { return item.HasHost(); }));
  EXPECT_EQ(watcher_.items.size(), 2u);
  EXPECT_TRUE(OnBus(watcher_.items[1]));
  EXPECT_EQ(Of(kHost), (std::vector<Received>{{kHost, 1, 0}}));
}

// The menu as a tray that draws menus reads it: the entries in order, their
// texts after a change, and a click on one.
TEST_F(TrayItemTest, TheMenuIsReadAndChosenOverTheBus) {
  ASSERT_TRUE(StartTray());
  platform::TrayItem item(Options());
  ASSERT_TRUE(PumpUntil([&] { return item.HasHost(); }));
  const QString service = watcher_.items[0];
  auto call = [&](const QString& method, const QList<QVariant>& args) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(service, "/MenuBar", "com.canonical.dbusmenu", method);
    message.setArguments(args);
    QDBusPendingCall pending = tray_.connection().asyncCall(message, 10000);
    EXPECT_TRUE(PumpUntil([&] { return pending.isFinished(); }));
    EXPECT_EQ(pending.reply().type(), QDBusMessage::ReplyMessage)
        << method.toStdString() << ": " << pending.reply().errorMessage().toStdString();
    return pending.reply();
  };
  auto labels = [&] {
    std::vector<std::pair<int, QString>> found;
    const QDBusMessage reply = call("GetGroupProperties", {QVariant::fromValue(QList<int>{1, 2, 3, 9}),
                                                           QStringList{"label"}});
    const QDBusArgument list = reply.arguments().value(0).value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
      int id = 0;
      QVariantMap properties;
      list.beginStructure();
      list >> id >> properties;
      list.endStructure();
      found.emplace_back(id, properties.value("label").toString());
    }
    list.endArray();
    return found;
  };

  const QDBusMessage menuPath = CallItem(service, "org.freedesktop.DBus.Properties", "Get",
                                      {"org.kde.StatusNotifierItem", "Menu"});
  EXPECT_EQ(menuPath.arguments().value(0).value<QDBusVariant>().variant().value<QDBusObjectPath>().path(),
            "/MenuBar");
  const QDBusMessage layout = call("GetLayout", {0, -1, QStringList()});
  EXPECT_EQ(layout.signature(), "u(ia{sv}av)");
  using Labels = std::vector<std::pair<int, QString>>;
  EXPECT_EQ(labels(), (Labels{{1, "Settings"}, {2, "About"}, {3, "Exit"}}));

  platformtest::SignalSink updates;
  ASSERT_TRUE(tray_.connection().connect(service, "/MenuBar", "com.canonical.dbusmenu",
                                         "LayoutUpdated", &updates, SLOT(OnSignal(QDBusMessage))));
  item.SetMenu({"设置", "关于", "退出"});
  ASSERT_TRUE(PumpUntil([&] { return !updates.received.empty(); }));
  EXPECT_EQ(labels(), (Labels{{1, "设置"}, {2, "关于"}, {3, "退出"}}));

  // Only a click on an entry chooses it.
  call("Event", {3, "hovered", QVariant::fromValue(QDBusVariant(0)), 0u});
  call("Event", {0, "clicked", QVariant::fromValue(QDBusVariant(0)), 0u});
  call("Event", {3, "clicked", QVariant::fromValue(QDBusVariant(0)), 0u});
  EXPECT_FALSE(call("AboutToShow", {0}).arguments().value(0).toBool());
  // Trays that send events in groups: an unknown id comes back as an error.
  qDBusRegisterMetaType<GroupEvent>();
  qDBusRegisterMetaType<QList<GroupEvent>>();
  const QDBusMessage group = call(
      "EventGroup", {QVariant::fromValue(QList<GroupEvent>{{2, "clicked"}, {9, "clicked"}})});
  EXPECT_EQ(qdbus_cast<QList<int>>(group.arguments().value(0)), QList<int>{9});
  EXPECT_EQ(chosen_, (std::vector<size_t>{2, 1}));
}

}  // namespace

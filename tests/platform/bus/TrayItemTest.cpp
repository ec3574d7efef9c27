#include "platform/desktop/TrayItem.h"

#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDBusVirtualObject>

#include "tests/platform/bus/BusTestSupport.h"
#include "tests/platform/message/RecordingWindow.h"

namespace {

using platformtest::BusClient;
using platformtest::PumpUntil;
using platformtest::Received;
using platformtest::RecordingWindow;

constexpr UINT kClick = WM_USER + 11;
constexpr UINT kHost = WM_USER + 12;
constexpr UINT kIconId = 7;

// The desktop's tray in another program: records the items registered with it.
class FakeWatcher : public QDBusVirtualObject {
 public:
  std::vector<QString> items;
  bool refuses = false;

  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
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
    return {owner_.hwnd(), kIconId, kClick, kHost, "TQ580", "TQ580 tip", {{1, 1, {0x11223344}}}};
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

TEST_F(TrayItemTest, ATrayRunningAtTheStartIsUsedAtOnceAndTheItemLeavesWithItsObject) {
  ASSERT_TRUE(StartTray());
  QString service;
  {
    platform::TrayItem item(Options());
    EXPECT_TRUE(item.HasHost());
    ASSERT_TRUE(PumpUntil([&] { return !watcher_.items.empty(); }));
    // Registered once, and no change to report.
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(watcher_.items.size(), 1u);
    EXPECT_TRUE(Of(kHost).empty());
    service = watcher_.items[0];
    EXPECT_TRUE(tray_.connection().interface()->isServiceRegistered(service));
  }
  // The tray drops an item whose name has gone.
  EXPECT_FALSE(tray_.connection().interface()->isServiceRegistered(service));
}

// A tray that will not show the item is no tray: the owner hears it went, so
// its window is not hidden where nothing brings it back.
TEST_F(TrayItemTest, ATrayThatRefusesTheItemCountsAsNone) {
  watcher_.refuses = true;
  platform::TrayItem item(Options());
  ASSERT_TRUE(StartTray());
  ASSERT_TRUE(PumpUntil([&] { return Of(kHost).size() == 2; }));
  EXPECT_EQ(Of(kHost), (std::vector<Received>{{kHost, 1, 0}, {kHost, 0, 0}}));
  EXPECT_FALSE(item.HasHost());
}

}  // namespace

// The tray's menu as a tray on the session bus reads it: the skin's tray menu
// in the current language, and its Exit ending the program.
#include <gmock/gmock.h>

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <cstdlib>
#include <filesystem>

#include "AppTestSupport.h"
#include "platform/desktop/TrayItem.h"
#include "platform/settings/SettingsStore.h"
#include "storage/ShellServices.h"
#include "tests/platform/bus/BusTestSupport.h"
#include "tests/support/TempFolder.h"

using namespace apptest;
using platformtest::BusClient;
using platformtest::PumpUntil;

namespace {

// A tray with a host that lists every item registered with it.
class ShowingWatcher : public QDBusVirtualObject {
 public:
  QStringList items;

  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.member() == "RegisterStatusNotifierItem") {
      items << message.arguments().value(0).toString();
      connection.send(message.createReply());
      return true;
    }
    if (message.member() == "GetAll") {
      QVariantMap values{{"IsStatusNotifierHostRegistered", true},
                         {"RegisteredStatusNotifierItems", items}};
      connection.send(message.createReply(QVariant::fromValue(values)));
      return true;
    }
    return false;
  }
};

class TrayMenuBusTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    SetTrayIconFactory({});  // the skin's own tray icon
    SetShellSettingsStore(&store_);
    ASSERT_TRUE(tray_.connection().registerVirtualObject("/StatusNotifierWatcher", &watcher_));
    ASSERT_TRUE(tray_.connection().registerService(platform::kTrayWatcherName));
  }
  void TearDown() override {
    MainWindowFixture::TearDown();
    tray_.connection().unregisterService(platform::kTrayWatcherName);
  }

  QDBusMessage CallMenu(const QString& method, const QList<QVariant>& args) {
    QDBusMessage call = QDBusMessage::createMethodCall(watcher_.items.value(0), menuPath_,
                                                       "com.canonical.dbusmenu", method);
    call.setArguments(args);
    QDBusPendingCall pending = tray_.connection().asyncCall(call, 10000);
    EXPECT_TRUE(PumpUntil([&] { return pending.isFinished(); }));
    return pending.reply();
  }

  // The labels of the root's children, in order, with their ids.
  std::vector<std::pair<int, QString>> Entries() {
    const QDBusMessage reply = CallMenu("GetLayout", {0, -1, QStringList()});
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    std::vector<std::pair<int, QString>> entries;
    const QDBusArgument layout = reply.arguments().value(1).value<QDBusArgument>();
    int rootId = -1;
    QVariantMap rootProperties;
    layout.beginStructure();
    layout >> rootId >> rootProperties;
    EXPECT_EQ(rootId, 0);
    EXPECT_EQ(rootProperties.value("children-display").toString(), "submenu");
    layout.beginArray();
    while (!layout.atEnd()) {
      QDBusVariant child;
      layout >> child;
      const QDBusArgument item = child.variant().value<QDBusArgument>();
      int id = -1;
      QVariantMap properties;
      item.beginStructure();
      item >> id >> properties;
      item.endStructure();
      entries.emplace_back(id, properties.value("label").toString());
    }
    layout.endArray();
    layout.endStructure();
    return entries;
  }

  testsupport::TempFolder temp_;
  platform::SettingsStore store_{temp_ / "settings.json"};
  BusClient tray_;
  ShowingWatcher watcher_;
  QString menuPath_;
};

TEST_F(TrayMenuBusTest, TheTrayReadsTheSkinMenuInTheCurrentLanguageAndItsExitEndsTheProgram) {
  setenv("LC_ALL", "C.UTF-8", 1);  // a first start in English
  Create(false);
  ASSERT_TRUE(PumpUntil([&] { return window->HasTrayIcon(); }));
  ASSERT_EQ(watcher_.items.size(), 1);

  QDBusMessage call = QDBusMessage::createMethodCall(
      watcher_.items[0], "/StatusNotifierItem", "org.freedesktop.DBus.Properties", "Get");
  call.setArguments({"org.kde.StatusNotifierItem", "Menu"});
  QDBusPendingCall pending = tray_.connection().asyncCall(call, 10000);
  ASSERT_TRUE(PumpUntil([&] { return pending.isFinished(); }));
  menuPath_ = pending.reply()
                  .arguments()
                  .value(0)
                  .value<QDBusVariant>()
                  .variant()
                  .value<QDBusObjectPath>()
                  .path();
  ASSERT_FALSE(menuPath_.isEmpty());
  EXPECT_NE(menuPath_, "/NO_DBUSMENU");

  using Labels = std::vector<std::pair<int, QString>>;
  EXPECT_EQ(Entries(), (Labels{{1, "Settings"}, {2, "About"}, {3, "Exit"}}));

  // A language change reaches the tray's menu: it hears of it and reads it again.
  platformtest::SignalSink layoutUpdates;
  ASSERT_TRUE(tray_.connection().connect(watcher_.items[0], menuPath_, "com.canonical.dbusmenu",
                                         "LayoutUpdated", &layoutUpdates,
                                         SLOT(OnSignal(QDBusMessage))));
  Send(UWM_LANGUAGE_CHANGED_MSG, 3);  // Chinese
  ASSERT_TRUE(PumpUntil([&] { return !layoutUpdates.received.empty(); }));
  EXPECT_EQ(Entries(), (Labels{{1, "设置"}, {2, "关于"}, {3, "退出"}}));

  // Exit chosen in the tray's menu ends the program as the skin menu's Exit does.
  const QDBusMessage reply =
      CallMenu("Event", {3, "clicked", QVariant::fromValue(QDBusVariant(0)), 0u});
  EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
  platform::MessageLoop();  // ends with the quit the main window posted as it went
  EXPECT_FALSE(IsWindow(hwnd));
  window.reset();  // gone: the fixture has no quit left to wait for
  unsetenv("LC_ALL");
}

}  // namespace

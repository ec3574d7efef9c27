// The report of the supported device kinds, received by a tool program's
// window on a private session bus.
#include <gmock/gmock.h>

#include <QDBusVirtualObject>

#include "app/CMainWnd.h"
#include "messages/AppMessages.h"
#include "platform/bus/BusMessageNames.h"
#include "platform/bus/MessageBus.h"
#include "tests/platform/bus/BusTestSupport.h"
#include "tests/support/TraceCapture.h"

namespace {

using platformtest::BusClient;
using platformtest::PumpUntil;

// The tool's window: records the CopyData calls it gets.
class WorkToolWindow : public QDBusVirtualObject {
 public:
  std::vector<std::pair<qulonglong, QByteArray>> received;

  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.member() != "CopyData") return false;
    received.emplace_back(message.arguments()[0].toULongLong(),
                          message.arguments()[1].toByteArray());
    connection.send(message.createReply());
    return true;
  }
};

int32_t At(const QByteArray& report, int offset) {
  int32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(report[offset + i]);
  return value;
}

TEST(WorkToolBusTest, TheToolWindowReceivesTheKindReport) {
  ASSERT_TRUE(platform::ConnectMessageBus());
  CMainWnd window;
  testsupport::TraceCapture trace;
  // No tool window: nothing is sent, nothing is reported.
  window.SendWorkToolReport();
  EXPECT_TRUE(trace.records().empty());

  BusClient tool;
  WorkToolWindow peer;
  ASSERT_TRUE(tool.connection().registerVirtualObject(platform::kBusObjectPath, &peer));
  ASSERT_TRUE(tool.connection().registerService("org.tq580.TQ580.Window.WorkTool"));
  window.SendWorkToolReport();
  ASSERT_TRUE(PumpUntil([&] { return !peer.received.empty(); }));
  ASSERT_EQ(peer.received.size(), 1u);
  EXPECT_EQ(peer.received[0].first, static_cast<qulonglong>(COPYDATA_WORKTOOL_REPORT));
  const QByteArray& report = peer.received[0].second;
  ASSERT_EQ(report.size(), 1024);
  EXPECT_EQ(At(report, 0), 2);
  EXPECT_EQ(At(report, 4), 3);
  EXPECT_EQ(At(report, 8), 0);
  EXPECT_EQ(At(report, 12), 2);
  EXPECT_EQ(At(report, 16), 4);
  // Kind rows at 20, 32, 44 and 56: vendor, product, device type.
  EXPECT_EQ(At(report, 20), 0x320F);
  EXPECT_EQ(At(report, 24), 0x7074);
  EXPECT_EQ(At(report, 28), 2);
  EXPECT_EQ(At(report, 56), 0x0C76);
  EXPECT_EQ(At(report, 60), 0x1630);
  EXPECT_EQ(At(report, 64), 7);
  EXPECT_EQ(report.mid(68), QByteArray(1024 - 68, '\0'));
  tool.connection().unregisterService("org.tq580.TQ580.Window.WorkTool");
}

}  // namespace

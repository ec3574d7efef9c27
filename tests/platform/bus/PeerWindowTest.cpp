#include "platform/bus/PeerWindow.h"

#include <gtest/gtest.h>

#include <QDBusConnectionInterface>
#include <QDBusVirtualObject>

#include "platform/bus/BusMessageNames.h"
#include "platform/bus/MessageBus.h"
#include "tests/platform/bus/BusTestSupport.h"
#include "tests/support/TraceCapture.h"

namespace {

using platformtest::BusClient;
using platformtest::PumpUntil;

// The other program's window: records CopyData calls and answers them, or
// never answers when it hangs.
class PeerObject : public QDBusVirtualObject {
 public:
  bool hangs = false;
  std::vector<std::pair<qulonglong, QByteArray>> received;

  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.member() != "CopyData") return false;
    received.emplace_back(message.arguments()[0].toULongLong(),
                          message.arguments()[1].toByteArray());
    if (!hangs) connection.send(message.createReply());
    return true;
  }
};

class PeerWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::ConnectMessageBus());
    ASSERT_TRUE(client_.connection().registerVirtualObject(platform::kBusObjectPath, &peer_));
    ASSERT_TRUE(client_.connection().registerService("org.tq580.TQ580.Window.WorkTool"));
  }

  BusClient client_;
  PeerObject peer_;
};

TEST_F(PeerWindowTest, FindsWindowsByTitle) {
  EXPECT_TRUE(platform::FindPeerWindow("WorkTool"));
  EXPECT_FALSE(platform::FindPeerWindow("OtherTool"));
  EXPECT_FALSE(platform::FindPeerWindow("Work Tool"));  // cannot be a bus name
  EXPECT_FALSE(platform::FindPeerWindow(""));
  EXPECT_FALSE(platform::FindPeerWindow("1Tool"));
}

TEST_F(PeerWindowTest, CopyDataReachesThePeer) {
  QByteArray report(1024, '\0');
  report[0] = 2;
  COPYDATASTRUCT copy{5, 1024, report.data()};
  ASSERT_TRUE(platform::SendCopyDataToPeer("WorkTool", copy));
  ASSERT_TRUE(PumpUntil([&] { return !peer_.received.empty(); }));
  EXPECT_EQ(peer_.received[0], std::make_pair(qulonglong(5), report));

  QByteArray too_long(platform::kBusCopyDataLimit + 1, 'x');
  EXPECT_FALSE(platform::SendCopyDataToPeer(
      "WorkTool", COPYDATASTRUCT{5, DWORD(too_long.size()), too_long.data()}));
}

TEST_F(PeerWindowTest, HangingPeerNeverHoldsTheCaller) {
  platform::SetPeerCallTimeoutMs(200);
  peer_.hangs = true;
  testsupport::TraceCapture trace;
  QByteArray report(1024, '\0');
  ASSERT_TRUE(platform::SendCopyDataToPeer("WorkTool", COPYDATASTRUCT{5, 1024, report.data()}));
  // The peer lives on this thread: a caller that waited for it would have
  // timed out before the peer saw the call.
  EXPECT_TRUE(peer_.received.empty());
  EXPECT_FALSE(trace.Contains("WorkTool"));
  ASSERT_TRUE(PumpUntil([&] { return trace.Contains("WorkTool did not take the data"); }));
  EXPECT_EQ(peer_.received.size(), 1u);
  platform::SetPeerCallTimeoutMs(platform::kPeerCallTimeoutMs);
}

}  // namespace

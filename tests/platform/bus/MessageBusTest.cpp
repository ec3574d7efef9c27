#include "platform/bus/MessageBus.h"

#include <gtest/gtest.h>

#include <QDBusConnectionInterface>
#include <QFile>
#include <memory>
#include <optional>
#include <string>

#include "platform/bus/BusMessageNames.h"
#include "platform/bus/BusObject.h"
#include "platform/launch/Launch.h"
#include "platform/message/Broadcast.h"
#include "platform/message/RegisteredMessages.h"
#include "tests/platform/bus/BusTestSupport.h"
#include "tests/platform/message/RecordingWindow.h"
#include "tests/platform/support/ChildProcess.h"
#include "tests/support/TraceCapture.h"

namespace {

using platformtest::BusClient;
using platformtest::PumpUntil;
using platformtest::Received;
using platformtest::RecordingWindow;

const QList<QVariant> Args(const char* name, qulonglong w, qlonglong l) {
  return {QString::fromLatin1(name), QVariant::fromValue(w), QVariant::fromValue(l)};
}

class MessageBusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::ConnectMessageBus());
    ASSERT_EQ(platform::ClaimBusName(), platform::BusNameClaim::kOwned);
    main_ = std::make_unique<RecordingWindow>(platform::WindowDescription{"MainWnd", "TQ580"});
    platform::SetMainWindow(main_->hwnd());
  }
  void TearDown() override { platform::SetMainWindow(nullptr); }

  // Posts a marker over the bus and waits for it, so everything sent before
  // it has been delivered or dropped.
  void Settle() {
    ASSERT_EQ(client_.Call("PostMessage", Args("Game_Death", 0xAB, 0)).type(),
              QDBusMessage::ReplyMessage);
    ASSERT_TRUE(PumpUntil([&] { return main_->Count(marker_) > 0; }));
    ASSERT_EQ(main_->messages().back(), (Received{marker_, 0xAB, 0}));
    main_->Clear();
  }

  BusClient client_;
  std::unique_ptr<RecordingWindow> main_;
  const UINT marker_ = RegisterWindowMessageW("Game_Death");
};

TEST_F(MessageBusTest, DbusSendOfGameStartReachesTheMainWindow) {
  testsupport::ChildProcess game(
      {platform::FindInPath("dbus-send").value_or("dbus-send"), "--session", "--print-reply",
       "--type=method_call", "--dest=org.tq580.TQ580", "/org/tq580/TQ580",
       "org.tq580.TQ580.Messages.PostMessage", "string:Game_Start", "uint64:0", "int64:5"});
  std::optional<int> status;
  ASSERT_TRUE(PumpUntil([&] {
    status = game.Wait(0);
    return status.has_value() && !main_->messages().empty();
  }));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(main_->messages(),
            (std::vector<Received>{{RegisterWindowMessageW("Game_Start"), 0, 5}}));
}

TEST_F(MessageBusTest, MethodCallsTable) {
  struct Case {
    const char* name;
    const char* method;
    QList<QVariant> args;
    const char* error;                  // nullptr: a reply
    std::optional<Received> delivered;  // what reaches the main window
    std::optional<qlonglong> result;
  };
  main_->React([](const Received& r) { return LRESULT(r.wParam * 100 + r.lParam); });
  const UINT end = RegisterWindowMessageW("Game_End");
  const UINT kill = RegisterWindowMessageW("Game_Kill");
  const UINT set_light = RegisterWindowMessageW("{4695579F-999A-41d4-9FAF-EFFCE93EBF17}");
  const UINT mouse = RegisterWindowMessageW("UWM_MOUSEMOVE_USER_MSG");
  const Case cases[] = {
      {"post with full-width parameters", "PostMessage",
       Args("Game_End", 0xFFFFFFFFFFFFFFFFull, -2), nullptr,
       Received{end, WPARAM(0xFFFFFFFFFFFFFFFFull), -2}, std::nullopt},
      {"names compare without case", "PostMessage", Args("game_kill", 1, 2), nullptr,
       Received{kill, 1, 2}, std::nullopt},
      {"GUID-named message", "PostMessage", Args("{4695579F-999A-41d4-9FAF-EFFCE93EBF17}", 1, 0),
       nullptr, Received{set_light, 1, 0}, std::nullopt},
      {"send returns the window's result", "SendMessage", Args("UWM_MOUSEMOVE_USER_MSG", 3, 4),
       nullptr, Received{mouse, 3, 4}, 304},
      {"hook message refused", "PostMessage", Args("WM_HOOK_KEY_SINGLEKEY_MSG", 1, 0x7fff0000),
       "org.freedesktop.DBus.Error.AccessDenied", std::nullopt, std::nullopt},
      {"hook message refused for send", "SendMessage", Args("wm_hook_key_msmacro_msg", 1, 2),
       "org.freedesktop.DBus.Error.AccessDenied", std::nullopt, std::nullopt},
      {"private message has no name", "PostMessage", Args("UWM_DEVICE_ARRIVED_MSG", 0, 0),
       "org.freedesktop.DBus.Error.InvalidArgs", std::nullopt, std::nullopt},
      {"number as a name", "PostMessage", Args("3090", 0, 0),
       "org.freedesktop.DBus.Error.InvalidArgs", std::nullopt, std::nullopt},
      {"wParam of the wrong type",
       "PostMessage",
       {QString("Game_Start"), QVariant::fromValue(1), QVariant::fromValue(qlonglong(2))},
       "org.freedesktop.DBus.Error.InvalidArgs",
       std::nullopt,
       std::nullopt},
      {"missing lParam",
       "SendMessage",
       {QString("Game_Start"), QVariant::fromValue(qulonglong(1))},
       "org.freedesktop.DBus.Error.InvalidArgs",
       std::nullopt,
       std::nullopt},
      {"unknown method", "Frobnicate", Args("Game_Start", 0, 0),
       "org.freedesktop.DBus.Error.UnknownMethod", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TraceCapture trace;
    QDBusMessage reply = client_.Call(c.method, c.args);
    EXPECT_EQ(trace.Contains("bus: refused"), c.error != nullptr);
    if (c.error != nullptr) {
      ASSERT_EQ(reply.type(), QDBusMessage::ErrorMessage);
      EXPECT_EQ(reply.errorName().toStdString(), c.error);
    } else {
      ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }
    if (c.result) {
      ASSERT_EQ(reply.signature().toStdString(), "x");
      EXPECT_EQ(reply.arguments()[0].toLongLong(), *c.result);
    }
    if (c.delivered) {
      ASSERT_TRUE(PumpUntil([&] { return !main_->messages().empty(); }));
      EXPECT_EQ(main_->messages().front(), *c.delivered);
      main_->Clear();
    }
    Settle();  // nothing else arrived
  }
}

TEST_F(MessageBusTest, CopyDataReachesTheMainWindowWithinItsLimit) {
  std::vector<std::pair<ULONG_PTR, QByteArray>> copies;
  main_->React([&](const Received& r) {
    if (r.msg == WM_COPYDATA) {
      EXPECT_EQ(r.wParam, 0u);
      auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(r.lParam);
      copies.emplace_back(copy->dwData, QByteArray(static_cast<const char*>(copy->lpData),
                                                   static_cast<qsizetype>(copy->cbData)));
    }
    return LRESULT{0};
  });
  const QByteArray bands("\x01\x02\x00\x03", 4);
  const QByteArray largest(platform::kBusCopyDataLimit, 'x');
  const QByteArray too_long(platform::kBusCopyDataLimit + 1, 'x');

  EXPECT_EQ(client_.Call("CopyData", {QVariant::fromValue(qulonglong(2)), bands}).type(),
            QDBusMessage::ReplyMessage);
  EXPECT_EQ(client_.Call("CopyData", {QVariant::fromValue(qulonglong(1)), largest}).type(),
            QDBusMessage::ReplyMessage);
  QDBusMessage refused = client_.Call("CopyData", {QVariant::fromValue(qulonglong(1)), too_long});
  EXPECT_EQ(refused.errorName().toStdString(), "org.freedesktop.DBus.Error.InvalidArgs");
  QDBusMessage wrong = client_.Call("CopyData", {QString("2"), bands});
  EXPECT_EQ(wrong.errorName().toStdString(), "org.freedesktop.DBus.Error.InvalidArgs");
  Settle();
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(copies[0], std::make_pair(ULONG_PTR(2), bands));
  EXPECT_EQ(copies[1], std::make_pair(ULONG_PTR(1), largest));
}

TEST_F(MessageBusTest, CallsWithoutAMainWindowAreRefused) {
  platform::SetMainWindow(nullptr);
  QDBusMessage reply = client_.Call("PostMessage", Args("Game_Start", 0, 1));
  EXPECT_EQ(reply.errorName().toStdString(), "org.tq580.TQ580.Error.NoWindow");
  platform::SetMainWindow(main_->hwnd());
  Settle();
}

TEST_F(MessageBusTest, BroadcastsCrossInBothDirections) {
  RecordingWindow second(platform::WindowDescription{"Other", "Other"});
  RecordingWindow owned(platform::WindowDescription{"Child", "Child", main_->hwnd()});
  platformtest::SignalSink sink;
  ASSERT_TRUE(client_.connection().connect(QString(), platform::kBusObjectPath,
                                           platform::kBusInterface, "Broadcast", &sink,
                                           SLOT(OnSignal(QDBusMessage))));

  // Other programs' signals: accepted names reach every top-level window.
  const UINT start = RegisterWindowMessageW("Game_Start");
  client_.EmitBroadcast({QString("WM_HOOK_KEY_HITKEY_MSG"), QVariant::fromValue(qulonglong(1)),
                         QVariant::fromValue(qlonglong(2))});
  client_.EmitBroadcast({QString("Game_Start"), QVariant::fromValue(1), QVariant::fromValue(2)});
  client_.EmitBroadcast(Args("Game_Start", 9, -9));
  ASSERT_TRUE(PumpUntil([&] { return second.Count(start) > 0; }));
  EXPECT_EQ(main_->messages(), (std::vector<Received>{{start, 9, -9}}));
  EXPECT_EQ(second.messages(), (std::vector<Received>{{start, 9, -9}}));
  EXPECT_TRUE(owned.messages().empty());
  main_->Clear();
  second.Clear();
  sink.received.clear();

  // Our own broadcasts: accepted names leave as signals; hook names and
  // private ids stay home. Our windows get each broadcast once.
  const UINT state = RegisterWindowMessageW("{4695579F-999A-41d4-9FAF-EFFCE93EBF16}");
  BroadcastSystemMessageW(BSF_POSTMESSAGE, BSM_APPLICATIONS,
                          RegisterWindowMessageW("WM_HOOK_KEY_KBMACRO_MSG"), 1, 2);
  BroadcastSystemMessageW(BSF_POSTMESSAGE, BSM_APPLICATIONS, WM_USER + 5, 1, 2);
  BroadcastSystemMessageW(BSF_POSTMESSAGE, BSM_APPLICATIONS, state, 1, 0);
  ASSERT_TRUE(PumpUntil([&] { return !sink.received.empty(); }));
  Settle();
  ASSERT_EQ(sink.received.size(), 1u);
  EXPECT_EQ(
      sink.received[0].arguments(),
      (QList<QVariant>{QString("{4695579F-999A-41d4-9FAF-EFFCE93EBF16}"),
                       QVariant::fromValue(qulonglong(1)), QVariant::fromValue(qlonglong(0))}));
  EXPECT_EQ(second.Count(state), 1u);
}

TEST_F(MessageBusTest, IntrospectionShowsTheDocumentedInterface) {
  QDBusMessage call =
      QDBusMessage::createMethodCall(platform::kBusServiceName, platform::kBusObjectPath,
                                     "org.freedesktop.DBus.Introspectable", "Introspect");
  QDBusPendingCall pending = client_.connection().asyncCall(call, 10000);
  ASSERT_TRUE(PumpUntil([&] { return pending.isFinished(); }));
  QDBusMessage reply = pending.reply();
  ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
  const QString interface = QString::fromLatin1(platform::BusObject::InterfaceXml());
  EXPECT_TRUE(reply.arguments()[0].toString().contains(interface));

  QFile documented(TQ580_PACKAGING_DIR "/org.tq580.TQ580.xml");
  ASSERT_TRUE(documented.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(documented.readAll()).contains(interface));
}

}  // namespace

#include "device/notify/NotificationReader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "device/CHidDevice.h"
#include "device/notify/LastSyncRequest.h"
#include "device/tables/DeviceTypes.h"
#include "platform/hid/SimulatedBus.h"
#include "platform/message/MessageLoop.h"
#include "sim/SimDescriptors.h"
#include "sim/SimKeyDevice.h"
#include "tests/device/DevicePageSupport.h"
#include "tests/support/FakeClockScope.h"
#include "tests/support/TraceCapture.h"

namespace {

using devicetest::PageTree;
using devicetest::TestDevice;
using KeyEvent = TestDevice::KeyEvent;
using ProfileChange = TestDevice::ProfileChange;

constexpr const char* kReportLine = "接收到自动添加设备的同步信息要求  TEST";
constexpr const char* kCableExitLine = "MS 设备同步线程设定退出";
constexpr const char* kJoinedLine = "线程退出：：对象处于激发状态\n";
constexpr size_t kConsumerCollection = 2;  // report id 3, one 16-bit usage
constexpr size_t kVendorCollection = 3;

// Waits for something another thread brings about, serving the UI thread
// meanwhile. The bound only keeps a broken build from hanging.
bool PumpUntil(const std::function<bool()>& done) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    platform::ProcessPendingMessages();
    std::this_thread::yield();
  }
  return true;
}

// A keyboard with its receiver on the simulated bus, and a device page with
// its tab button, under a stepped clock.
class ReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousBus_ = platform::hid::SetCurrentHidBus(&bus_);
    ASSERT_TRUE(keyboard_.Plug());
    ASSERT_NE(tree_.device, nullptr);
    device().SetDeviceOption(tree_.tab);
    lastSyncRequest = 0;
  }
  void TearDown() override {
    device().StopNotificationReaders();
    device().notifyTransport.CloseInterfaces();
    device().commandTransport.CloseInterfaces();
    platform::hid::SetCurrentHidBus(previousBus_);
  }

  TestDevice& device() { return *tree_.device; }
  std::string Consumer(bool receiver) const {
    return (receiver ? keyboard_.ReceiverPaths() : keyboard_.CablePaths()).at(kConsumerCollection);
  }
  void OpenCommands() {
    ASSERT_TRUE(device().commandTransport.cableInterface.OpenHidDevice(
        keyboard_.CablePaths().at(kVendorCollection), true, true, true, false));
    device().commandTransport.open = 1;
  }
  bool ResyncArmed() { return tree_.manager.HasTimer(tree_.tab, 1002); }
  // Once the reader has taken every report and waits again, all it handed
  // on is posted; one more pass runs it.
  void Settle() {
    ASSERT_TRUE(PumpUntil([&] { return bus_.ReadersCaughtUp(); }));
    platform::ProcessPendingMessages();
  }
  // Sends the codes, then a resync as a marker, settles, and checks that the
  // marker's timer was armed. Waiting on the timer alone is not enough: a
  // batch ending in 0x402 arms it before its own marker.
  void SendAndSettle(std::initializer_list<uint16_t> codes, bool receiver = false) {
    Settle();
    tree_.manager.KillTimer(tree_.tab, 1002);
    for (uint16_t code : codes) keyboard_.EmitNotification(code, receiver);
    keyboard_.EmitNotification(0x401, receiver);
    Settle();
    ASSERT_TRUE(ResyncArmed());
  }

  testsupport::FakeClockScope clock_;
  platform::hid::SimulatedBus bus_;
  platform::hid::HidBus* previousBus_ = nullptr;
  sim::SimKeyDevice keyboard_{bus_,
                              {.vendorId = 0x320F,
                               .productId = 0x505B,
                               .receiverProductId = 0x50EC,
                               .descriptor = &sim::kVendorInterfaceDescriptor,
                               .name = "keyboard"},
                              sim::SimKeyDevice::Kind::Keyboard};
  PageTree tree_{R"(<Window><VerticalLayout>
    <TestDevice name="page"/><TestTabButton name="tab"/>
  </VerticalLayout></Window>)"};
};

TEST_F(ReaderTest, KeyboardCableKeyEventsReachTheUiThreadInOrder) {
  device().SetDeviceType(DEVTYPE_KEYBOARD, 0);
  device().OpenNotificationInterface(Consumer(false), DEVTYPE_KEYBOARD);
  EXPECT_TRUE(device().notifyTransport.IsOpen());
  SendAndSettle({0x0512, 0x0612, 0x05FF, 0x0000, 0x0403, 0x0777});
  EXPECT_EQ(device().keyEvents, (std::vector<KeyEvent>{{0x12, 1}, {0x12, 2}, {0xFF, 1}}));
  EXPECT_EQ(device().mouseLights, 0);  // 0x403 is the mouse's
  for (const std::thread::id& id : device().hookThreads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(ReaderTest, KeyboardReceiverLinkIgnoresKeyEventsAndNotesProfileRequests) {
  device().SetDeviceType(DEVTYPE_KEYBOARD, 0);
  device().OpenNotificationInterface(Consumer(true), DEVTYPE_KEYBOARD_RECEIVER);
  EXPECT_EQ(device().notifyTransport.linkMode.load(), 1);
  EXPECT_FALSE(device().notifyTransport.IsOpen());
  SendAndSettle({0x0512, 0x0612}, true);
  EXPECT_TRUE(device().keyEvents.empty());
  EXPECT_EQ(lastSyncRequest.load(), 0);
  SendAndSettle({0x0402}, true);
  EXPECT_EQ(lastSyncRequest.load(), 0x402);
}

TEST_F(ReaderTest, ResyncArmsTheTabButtonTimerWithTheKindsDelay) {
  struct Row {
    int deviceType;
    uint64_t delayMs;
  };
  for (const Row& row : {Row{DEVTYPE_KEYBOARD, 50}, Row{DEVTYPE_MOUSE, 50},
                         Row{DEVTYPE_MOUSEPAD, 500}, Row{DEVTYPE_HEADSET, 500}}) {
    SCOPED_TRACE(row.deviceType);
    device().SetDeviceType(row.deviceType, 0);
    device().OpenNotificationInterface(Consumer(false), row.deviceType);
    tree_.tab->ticks.clear();
    SendAndSettle({});
    clock_.Advance(row.delayMs - 1);
    EXPECT_TRUE(tree_.tab->ticks.empty());
    clock_.Advance(1);
    ASSERT_EQ(tree_.tab->ticks.size(), 1u);
    EXPECT_EQ(tree_.tab->ticks[0].id, 1002u);
    device().CloseNotificationInterface(row.deviceType);
  }
}

TEST_F(ReaderTest, MouseTakesHardwareProfilesOnlyWithItsCommandsOpen) {
  device().SetDeviceType(DEVTYPE_MOUSE, 0);
  device().OpenNotificationInterface(Consumer(false), DEVTYPE_MOUSE);
  SendAndSettle({0x1103});  // commands closed: ignored
  EXPECT_TRUE(device().profiles.empty());

  OpenCommands();
  SendAndSettle({0x1205, 0x1103, 0x1023, 0x10F4, 0x0403, 0x0402});
  EXPECT_EQ(device().profiles, (std::vector<ProfileChange>{{3, 0}, {3, -1}, {4, -1}}));
  EXPECT_EQ(device().refreshes, 3);
  EXPECT_EQ(device().mouseLights, 1);
  EXPECT_EQ(lastSyncRequest.load(), 0);  // the mouse treats 0x402 as a plain resync
  // A stage value beyond the mouse's five stages is handed on as sent.
  SendAndSettle({0x11F2});
  EXPECT_EQ(device().profiles.back(), (ProfileChange{2, 15}));
}

TEST_F(ReaderTest, MouseReceiverLinkHasNoReactiveLight) {
  device().SetDeviceType(DEVTYPE_MOUSE, 0);
  OpenCommands();
  device().OpenNotificationInterface(Consumer(true), DEVTYPE_MOUSE_RECEIVER);
  SendAndSettle({0x0403, 0x1002}, true);
  EXPECT_EQ(device().mouseLights, 0);
  EXPECT_EQ(device().profiles, (std::vector<ProfileChange>{{2, -1}}));
}

TEST_F(ReaderTest, StoppingAReaderOnASilentDeviceEndsAtOnceWithTheNormalLine) {
  device().SetDeviceType(DEVTYPE_KEYBOARD, 0);
  device().OpenNotificationInterface(Consumer(false), DEVTYPE_KEYBOARD);
  ASSERT_TRUE(PumpUntil([&] { return bus_.WaitingReaders() == 1; }));
  testsupport::TraceCapture trace;
  // The stepped clock never moves here: only a prompt end lets the join return.
  device().CloseNotificationInterface(DEVTYPE_KEYBOARD);
  EXPECT_FALSE(device().notifyTransport.IsOpen());
  EXPECT_EQ(trace.Count(kCableExitLine), 1u);
  EXPECT_EQ(trace.Count(kJoinedLine), 1u);
  EXPECT_FALSE(trace.Contains("超时"));
  EXPECT_EQ(bus_.WaitingReaders(), 0u);
}

TEST_F(ReaderTest, AReaderStartedAgainOnAnOpenLinkReadsAgain) {
  device().SetDeviceType(DEVTYPE_KEYBOARD, 0);
  device().OpenNotificationInterface(Consumer(false), DEVTYPE_KEYBOARD);
  device().StopNotificationThread(DEVTYPE_KEYBOARD);
  EXPECT_TRUE(device().notifyTransport.IsOpen());  // stopping leaves the link open
  device().StartNotificationThread(DEVTYPE_KEYBOARD);
  SendAndSettle({0x0520});
  EXPECT_EQ(device().keyEvents, (std::vector<KeyEvent>{{0x20, 1}}));
}

TEST_F(ReaderTest, UnpluggedDeviceLeavesTheReaderWaitingUntilTheLinkCloses) {
  device().SetDeviceType(DEVTYPE_MOUSEPAD, 0);
  device().OpenNotificationInterface(Consumer(false));
  ASSERT_TRUE(PumpUntil([&] { return bus_.WaitingReaders() == 1; }));
  keyboard_.Unplug();
  ASSERT_TRUE(PumpUntil([&] { return bus_.WaitingReaders() == 0; }));
  testsupport::TraceCapture trace;
  device().CloseNotificationInterface();
  EXPECT_EQ(trace.Count("MS设备同步线程设定退出"), 1u);
  EXPECT_EQ(trace.Count(kJoinedLine), 1u);
}

TEST_F(ReaderTest, PadOpensItsOneLinkOnlyWhileClosedAndIdlesAfterAFailedOpen) {
  device().SetDeviceType(DEVTYPE_MOUSEPAD, 0);
  testsupport::TraceCapture trace;
  device().OpenNotificationInterface("hid#vid_320f&pid_1004&mi_01&col03#nowhere#none");
  EXPECT_FALSE(device().notifyTransport.IsOpen());
  device().CloseNotificationInterface();  // flag clear: the idle reader stays
  EXPECT_EQ(trace.Count("MS设备同步线程设定退出"), 0u);

  device().OpenNotificationInterface(Consumer(false));  // replaces the idle reader
  EXPECT_TRUE(device().notifyTransport.IsOpen());
  EXPECT_EQ(trace.Count("MS设备同步线程设定退出"), 1u);
  device().OpenNotificationInterface(Consumer(false));  // open already: nothing
  EXPECT_EQ(trace.Count("MS设备同步线程设定退出"), 1u);
  SendAndSettle({0x0512, 0x1103});
  EXPECT_TRUE(device().keyEvents.empty());
  EXPECT_TRUE(device().profiles.empty());
}

// Opens, failed opens, reopens and closes on both links while the device
// keeps reporting: every reader that started ends once, none is left.
TEST_F(ReaderTest, OneReaderPerLinkThroughOpenFailReopenAndClose) {
  device().SetDeviceType(DEVTYPE_KEYBOARD, 0);
  OpenCommands();
  std::atomic<bool> reporting{true};
  std::thread reporter([&] {
    uint16_t key = 0;
    while (reporting) {
      keyboard_.EmitNotification(static_cast<uint16_t>(0x500 + (key++ & 0x7F)), false);
      keyboard_.EmitNotification(0x1101, true);
      std::this_thread::yield();
    }
  });
  testsupport::TraceCapture trace;
  const std::string nowhere = "hid#vid_320f&pid_505b&mi_01&col03#nowhere#none";
  int starts = 0;
  for (int round = 0; round < 20; ++round) {
    device().OpenNotificationInterface(Consumer(false), DEVTYPE_KEYBOARD);
    device().OpenNotificationInterface(Consumer(true), DEVTYPE_KEYBOARD_RECEIVER);
    device().OpenNotificationInterface(nowhere, DEVTYPE_KEYBOARD);  // fails: link closed
    EXPECT_FALSE(device().notifyTransport.IsOpen());
    device().ReopenNotificationInterface(nowhere, DEVTYPE_KEYBOARD);
    device().ReopenNotificationInterface(Consumer(false), DEVTYPE_KEYBOARD);
    device().StartNotificationThread(DEVTYPE_KEYBOARD_RECEIVER);  // replaces, keeps the link
    EXPECT_EQ(device().notifyTransport.linkMode.load(), 1);
    platform::ProcessPendingMessages();
    device().CloseNotificationInterface(DEVTYPE_KEYBOARD);
    device().CloseNotificationInterface(DEVTYPE_KEYBOARD_RECEIVER);
    starts += 6;
  }
  reporting = false;
  reporter.join();
  EXPECT_EQ(trace.Count(kCableExitLine), static_cast<size_t>(starts));
  EXPECT_EQ(trace.Count(kJoinedLine), static_cast<size_t>(starts));
  EXPECT_EQ(bus_.WaitingReaders(), 0u);
  EXPECT_FALSE(device().notifyTransport.IsOpen());
  EXPECT_EQ(device().notifyTransport.linkMode.load(), 0);
}

// Counts the key events that reach a device that no longer exists.
struct CountingDevice : TestDevice {
  explicit CountingDevice(int& count) : count_(count) {}
  void OnDeviceKeyEvent(int, int) override { ++count_; }
  int& count_;
};

TEST_F(ReaderTest, ADestroyedDeviceDropsWhatIsStillQueued) {
  testsupport::TraceCapture trace;
  int hooks = 0;
  auto* loose = new CountingDevice(hooks);
  loose->SetDeviceType(DEVTYPE_KEYBOARD, 0);
  loose->OpenNotificationInterface(Consumer(false), DEVTYPE_KEYBOARD);
  ASSERT_TRUE(PumpUntil([&] { return bus_.WaitingReaders() == 1; }));
  keyboard_.EmitNotification(0x0501);
  keyboard_.EmitNotification(0x0401);  // no tab button: traced, nothing armed
  // Both reports decoded and the resync traced, so the key event is queued;
  // the UI thread is not served meanwhile.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (trace.Count("接收到自动添加设备的同步信息要求") < 3 &&
         std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::yield();
  }
  ASSERT_EQ(trace.Count(kReportLine), 2u);
  delete loose;
  platform::ProcessPendingMessages();
  EXPECT_EQ(hooks, 0);
}

TEST_F(ReaderTest, AResyncBeforeTheTabButtonExistsIsTracedAndNotArmed) {
  device().SetDeviceOption(nullptr);
  device().SetDeviceType(DEVTYPE_HEADSET, 0);
  device().OpenNotificationInterface(Consumer(false));
  ASSERT_TRUE(PumpUntil([&] { return bus_.WaitingReaders() == 1; }));
  testsupport::TraceCapture trace;
  keyboard_.EmitNotification(0x0401);
  ASSERT_TRUE(PumpUntil([&] { return trace.Contains("not armed"); }));
  EXPECT_FALSE(ResyncArmed());
}

TEST(ReaderDecode, TakesTheFirstButtonUsageOfTheReportsIdOnly) {
  testsupport::FakeClockScope clock;
  platform::hid::SimulatedBus bus;
  auto* previous = platform::hid::SetCurrentHidBus(&bus);
  auto keyboard = bus.Plug({0x320F, 0x505B, 0x100, 1, sim::kVendorInterfaceDescriptor, nullptr});
  auto headset = bus.Plug({0x0C76, 0x1630, 0x100, 3, sim::kHeadsetDescriptor, nullptr});
  ASSERT_TRUE(keyboard && headset);
  CHidDevice consumer;
  CHidDevice vendorOnly;
  ASSERT_TRUE(consumer.OpenHidDevice(bus.PathsOf(*keyboard).at(kConsumerCollection), true, true,
                                     true, false));
  ASSERT_TRUE(vendorOnly.OpenHidDevice(bus.PathsOf(*headset).at(0), true, true, true, false));
  ASSERT_EQ(consumer.GetInputReportLength(), 3u);
  struct Row {
    const char* name;
    CHidDevice* device;
    std::vector<uint8_t> report;
    int code;
  };
  std::vector<uint8_t> headsetReport(vendorOnly.GetInputReportLength(), 0);
  headsetReport[0] = 4;
  headsetReport[1] = 0x01;
  headsetReport[2] = 0x04;
  const Row rows[] = {
      {"usage 0x0512", &consumer, {3, 0x12, 0x05}, 0x0512},
      {"usage 0", &consumer, {3, 0, 0}, 0},
      {"another collection's id", &consumer, {4, 0x01, 0x04}, -1},
      {"wrong length", &consumer, {3, 0x01, 0x04, 0}, -1},
      {"nothing received", &consumer, {}, -1},
      {"no button item, values only", &vendorOnly, headsetReport, -1},
  };
  for (const Row& row : rows) {
    std::vector<uint8_t> report = row.report;
    report.resize(std::max<size_t>(report.size(), 1), 0);
    EXPECT_EQ(NotificationReader::DecodeCode(*row.device, report.data(),
                                             static_cast<uint32_t>(row.report.size())),
              row.code)
        << row.name;
  }
  consumer.CloseHidDevice();
  vendorOnly.CloseHidDevice();
  platform::hid::SetCurrentHidBus(previous);
}

}  // namespace

#include "device/CHidTransport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <numeric>
#include <thread>
#include <vector>

#include "platform/clock/FakeClock.h"
#include "platform/hid/SimulatedBus.h"
#include "sim/SimDescriptors.h"
#include "sim/SimDevice.h"
#include "tests/support/TraceCapture.h"

namespace {

using platform::hid::SimulatedBus;
using sim::SimDevice;
using sim::SimFault;
using sim::SimRequest;

std::vector<uint8_t> Sequence(size_t count, uint8_t first = 1) {
  std::vector<uint8_t> bytes(count);
  std::iota(bytes.begin(), bytes.end(), first);
  return bytes;
}

// The protocol core plus acceptance of the commands that only device
// simulators know (key tables, colours, frames, images).
class AcceptingDevice final : public SimDevice {
 public:
  using SimDevice::SimDevice;

 protected:
  bool HandleCommand(const uint8_t*, uint8_t*, uint8_t& status) override {
    status = 0;
    return true;
  }
};

// A keyboard with its receiver on the simulated bus, and a transport opened
// on the cable (link 1) or the receiver (link 2).
class TransportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousBus_ = platform::hid::SetCurrentHidBus(&bus_);
    ASSERT_TRUE(device_.Plug());
    device_.SetDeviceInfo(Sequence(34, 0x40));
    CHidTransport::Timeouts timeouts;
    timeouts.endSessionPauseMs = 0;
    transport_.SetTimeouts(timeouts);
  }
  void TearDown() override {
    transport_.CloseInterfaces();
    platform::hid::SetCurrentHidBus(previousBus_);
  }

  void Open(int link) {
    CHidDevice& side = link == 2 ? transport_.receiverInterface : transport_.cableInterface;
    auto paths = link == 2 ? device_.ReceiverPaths() : device_.CablePaths();
    ASSERT_TRUE(side.OpenHidDevice(paths.at(3), true, true, true, false));
    transport_.open = 1;
    transport_.SetLinkMode(link);
  }

  // Runs `action` on a thread and waits until it blocks in a read.
  template <class F>
  auto StartBlocked(F action) {
    auto future = std::async(std::launch::async, action);
    while (bus_.WaitingReaders() == 0) std::this_thread::yield();
    return future;
  }

  platform::FakeClock clock_;
  platform::Clock* previousClock_ = platform::SetCurrentClock(&clock_);  // undone by ~FakeClock
  SimulatedBus bus_;
  platform::hid::HidBus* previousBus_ = nullptr;
  AcceptingDevice device_{
      bus_,
      {0x320F, 0x505B, 0x50EC, 0x0105, 1, &sim::kVendorInterfaceDescriptor, false, "keyboard"}};
  CHidTransport transport_;
};

struct Sent {
  uint8_t command;
  uint8_t length;
  uint16_t offset;
};

std::vector<Sent> Summary(const std::vector<SimRequest>& requests) {
  std::vector<Sent> sent;
  for (const SimRequest& r : requests) sent.push_back({r.command, r.length, r.offset});
  return sent;
}

bool operator==(const Sent& a, const Sent& b) {
  return a.command == b.command && a.length == b.length && a.offset == b.offset;
}

void PrintTo(const Sent& s, std::ostream* out) {
  *out << "{cmd " << int(s.command) << ", len " << int(s.length) << ", off " << s.offset << "}";
}

TEST_F(TransportTest, RequestsGoOutByteExact) {
  struct Case {
    const char* name;
    int link;  // 0: closed
    std::function<int(CHidTransport&)> action;
    int result;
    std::vector<Sent> sent;
  };
  std::vector<uint8_t> block34 = Sequence(34);
  std::vector<uint8_t> macro = Sequence(150);
  std::vector<uint8_t> buffer(1024);
  const Case cases[] = {
      {"begin session", 1, [](CHidTransport& t) { return t.BeginSession(); }, 1, {{1, 0, 0}}},
      {"device information on the cable",
       1,
       [&](CHidTransport& t) { return t.ReadDeviceInfo(buffer.data()); },
       1,
       {{3, 34, 0}}},
      {"device information through the receiver",
       2,
       [&](CHidTransport& t) { return t.ReadDeviceInfo(buffer.data()); },
       1,
       {{3, 24, 0}, {3, 10, 24}}},
      {"parameter block of slot 2",
       1,
       [&](CHidTransport& t) { return t.WriteParameterBlock(block34.data(), 34, 66); },
       1,
       {{6, 34, 66}}},
      {"key table page 1",
       1,
       [&](CHidTransport& t) { return t.WriteKeyTable(buffer.data(), 1); },
       HID_ERR_BAD_PAGE,
       {}},
      {"shoot data in 56-byte chunks through the receiver",
       2,
       [&](CHidTransport& t) { return t.WriteShootData(macro.data(), 100); },
       1,
       {{0x17, 56, 0}, {0x17, 44, 56}}},
      {"key colours at page 1",
       1,
       [&](CHidTransport& t) { return t.WriteKeyColors(macro.data(), 60, 1, 512); },
       1,
       {{0x0B, 56, 512}, {0x0B, 4, 568}}},
      {"status beyond one reply refused",
       1,
       [&](CHidTransport& t) { return t.ReadStatus(buffer.data(), 57, 0); },
       0,
       {}},
      {"block past the 16-bit offset refused",
       1,
       [&](CHidTransport& t) { return t.WriteParameterBlock(block34.data(), 34, 65510); },
       0,
       {}},
      {"closed: begin", 0, [](CHidTransport& t) { return t.BeginSession(); }, 0, {}},
      {"closed: end", 0, [](CHidTransport& t) { return t.EndSession(); }, 0, {}},
      {"closed: parameter read",
       0,
       [&](CHidTransport& t) { return t.ReadParameterBlock(buffer.data(), 34, 0); },
       0,
       {}},
      {"closed: key table page check first",
       0,
       [&](CHidTransport& t) { return t.WriteKeyTable(buffer.data(), 1); },
       HID_ERR_BAD_PAGE,
       {}},
      {"closed: light frame",
       0,
       [&](CHidTransport& t) { return t.StreamLightFrame(macro.data(), 100); },
       0,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    transport_.CloseInterfaces();
    transport_.SetLinkMode(1);
    if (c.link != 0) Open(c.link);
    device_.ClearRequests();
    EXPECT_EQ(c.action(transport_), c.result);
    EXPECT_EQ(Summary(device_.Requests()), c.sent);
  }

  // BeginSession: 04, checksum 01 00, command 01, zeros.
  transport_.CloseInterfaces();
  Open(1);
  device_.ClearRequests();
  ASSERT_EQ(transport_.BeginSession(), 1);
  std::vector<uint8_t> expected(64, 0);
  expected[0] = 0x04;
  expected[1] = 0x01;
  expected[3] = 0x01;
  EXPECT_EQ(device_.Requests().at(0).raw, expected);
  EXPECT_TRUE(transport_.QueryLink());  // the cable needs no question
}

TEST_F(TransportTest, ReadsAndWritesMoveTheBlocks) {
  for (int link : {1, 2}) {
    SCOPED_TRACE(link);
    transport_.CloseInterfaces();
    Open(link);
    std::vector<uint8_t> info(34);
    ASSERT_EQ(transport_.ReadDeviceInfo(info.data()), 1);
    EXPECT_EQ(info, Sequence(34, 0x40));
    std::vector<uint8_t> block = Sequence(100, static_cast<uint8_t>(link * 50));
    ASSERT_EQ(transport_.WriteParameterBlock(block.data(), 100, 200), 1);
    EXPECT_EQ(device_.Memory(200, 100), block);
    std::vector<uint8_t> back(100);
    ASSERT_EQ(transport_.ReadParameterBlock(back.data(), 100, 200), 1);
    EXPECT_EQ(back, block);
  }
}

TEST_F(TransportTest, LaterChunksKeepThePreviousChunksBytesPastTheirLength) {
  Open(1);
  std::vector<uint8_t> block = Sequence(100);
  ASSERT_EQ(transport_.WriteParameterBlock(block.data(), 100, 0), 1);
  auto requests = device_.Requests();
  ASSERT_EQ(requests.size(), 2u);
  const std::vector<uint8_t>& second = requests[1].raw;
  EXPECT_EQ(second[4], 44);
  EXPECT_EQ(second[5] | (second[6] << 8), 56);
  // Bytes 52-63 still hold block bytes 44-55 from the first chunk, and the
  // checksum covers them (the device accepted it).
  EXPECT_EQ(std::vector<uint8_t>(second.begin() + 52, second.end()),
            std::vector<uint8_t>(block.begin() + 44, block.begin() + 56));
  EXPECT_EQ(requests[1].status, 0);
}

TEST_F(TransportTest, BlockSizeLimitsAndEmptyBlocks) {
  Open(1);
  EXPECT_FALSE(transport_.SetBlockSize(513));
  EXPECT_EQ(transport_.blockSize, 512);
  EXPECT_TRUE(transport_.SetBlockSize(0));
  std::vector<uint8_t> table(512);
  EXPECT_EQ(transport_.ReadKeyTable(table.data()), 1);
  EXPECT_EQ(transport_.WriteKeyTable(table.data(), 0), 1);
  EXPECT_EQ(transport_.ReadKeyLedTable(table.data()), 1);
  EXPECT_TRUE(device_.Requests().empty());
}

TEST_F(TransportTest, DeviceFaultsMapToTheirResults) {
  struct Case {
    const char* name;
    int link;
    SimFault fault;
    int result;
    size_t requestsSent;
  };
  std::vector<uint8_t> macro = Sequence(150);
  const Case cases[] = {
      {"0xFE at the third macro chunk",
       1,
       {SimFault::StatusFE, 0x15, 3, 1, 0},
       HID_ERR_STATUS_FE,
       3},
      {"0xFF at the first", 1, {SimFault::StatusFF, 0x15, 1, 1, 0}, HID_ERR_STATUS_FF, 1},
      {"receiver answers 0xAA with status 0",
       2,
       {SimFault::OutOfRangeReply, 0x15, 1, 1, 0},
       HID_ERR_LINK_LOST,
       1},
      {"two replies that echo another command", 1, {SimFault::WrongEcho, 0x15, 1, 1, 0}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    transport_.CloseInterfaces();
    Open(c.link);
    device_.ClearRequests();
    device_.InjectFault(c.fault);
    EXPECT_EQ(transport_.WriteMacroData(macro.data(), 150), c.result);
    EXPECT_EQ(device_.Requests().size(), c.requestsSent);
  }
}

TEST_F(TransportTest, WriteFailureReadsNoReply) {
  Open(1);
  device_.FailWrites(1);
  testsupport::TraceCapture trace;
  EXPECT_EQ(transport_.BeginSession(), HID_ERR_WRITE_FAILED);
  EXPECT_TRUE(device_.Requests().empty());
  EXPECT_EQ(transport_.BeginSession(), 1);
}

TEST_F(TransportTest, QueryLinkThroughTheReceiver) {
  Open(2);
  EXPECT_TRUE(transport_.QueryLink());
  device_.SetInRange(false);
  EXPECT_FALSE(transport_.QueryLink());
  EXPECT_EQ(transport_.BeginSession(), HID_ERR_LINK_LOST);
  EXPECT_FALSE(device_.InSession());
  device_.SetInRange(true);
  EXPECT_TRUE(transport_.QueryLink());
  transport_.CloseInterfaces();
  EXPECT_FALSE(transport_.QueryLink());
}

TEST_F(TransportTest, LightFramesGiveWayWhileBusy) {
  Open(1);
  testsupport::TraceCapture trace;
  std::vector<uint8_t> frame = Sequence(100);
  transport_.busy = 1;
  EXPECT_EQ(transport_.StreamLightFrame(frame.data(), 100), 1);
  EXPECT_EQ(trace.Count("放弃灯光数据"), 2u);
  EXPECT_TRUE(device_.Requests().empty());
  transport_.busy = 0;
  EXPECT_EQ(transport_.StreamLightFrame(frame.data(), 100), 1);
  EXPECT_EQ(device_.Requests().size(), 2u);
  EXPECT_FALSE(trace.Contains("命令"));  // light frames are quiet
}

// The light thread wakes for a change of the synchronisation flag, not for
// every caller that clears it again (each game event does); a raised flag
// always wakes the shell's synchronisation.
TEST(TransportFlagsTest, LightSyncFlagWakesTheLightThreadOnlyWhenItChanges) {
  CHidTransport transport;
  const struct {
    int value;
    bool wakesLightThread;
  } steps[] = {{0, false}, {1, true}, {1, false}, {0, true}, {0, false}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.value);
    transport.lightWake.Reset();
    CHidTransport::LightSyncRaised().Reset();
    transport.SetLightSyncFlag(step.value);
    EXPECT_EQ(transport.lightSyncFlag.load(), step.value);
    EXPECT_EQ(transport.lightWake.IsSet(), step.wakesLightThread);
    EXPECT_EQ(CHidTransport::LightSyncRaised().IsSet(), step.value != 0);
  }
}

TEST_F(TransportTest, TraceRowsAreGolden) {
  Open(1);
  device_.SetStatusMemory(0x10, std::vector<uint8_t>{0xAB, 0xCD});
  testsupport::TraceCapture trace;
  uint8_t status[2];
  ASSERT_EQ(transport_.ReadStatus(status, 2, 0x10), 1);
  const std::vector<std::string> expected = {
      "命令",
      "04 2c 00 1a   02 10 00 00   00 00 00 00   00 00 00 00  00 00 00 00  00 00 00 00  "
      "00 00 00 00  00 00 00 00",
      "00 00 00 00   00 00 00 00   00 00 00 00   00 00 00 00  00 00 00 00  00 00 00 00  "
      "00 00 00 00  00 00 00 00",
      "返回",
      "04 2c 00 1a   02 10 00 00   ab cd 00 00   00 00 00 00  00 00 00 00  00 00 00 00  "
      "00 00 00 00  00 00 00 00",
      "00 00 00 00   00 00 00 00   00 00 00 00   00 00 00 00  00 00 00 00  00 00 00 00  "
      "00 00 00 00  00 00 00 00",
  };
  EXPECT_EQ(trace.records(), expected);
  EXPECT_EQ(status[0], 0xAB);
  EXPECT_EQ(status[1], 0xCD);
}

TEST_F(TransportTest, SilentDeviceTimesOutOnTheClock) {
  struct Case {
    int link;
    uint64_t timeoutMs;
  };
  for (Case c : {Case{1, 1000}, Case{2, 5000}}) {
    SCOPED_TRACE(c.link);
    transport_.CloseInterfaces();
    Open(c.link);
    device_.InjectFault({SimFault::DropReply, 0x01, 1, 1, 0});
    uint64_t start = clock_.NowMs();
    auto pending = StartBlocked([&] {
      int result = transport_.BeginSession();
      return std::pair(result, clock_.NowMs() - start);
    });
    clock_.Advance(c.timeoutMs - 1);
    EXPECT_EQ(pending.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
    clock_.Advance(1);
    auto [result, elapsed] = pending.get();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(elapsed, c.timeoutMs);
  }
}

// The end goes out at once; the next begin waits for what is left of the
// pause after it, so no caller sleeps the whole pause.
TEST_F(TransportTest, PauseAfterAnEndIsTakenAtTheNextBegin) {
  CHidTransport::Timeouts timeouts;  // the real 10 ms pause
  transport_.SetTimeouts(timeouts);
  Open(1);
  struct Case {
    const char* name;
    uint64_t idleMs;  // clock steps between the end and the next begin
    uint64_t waitMs;  // what the begin still waits
  };
  for (Case c : {Case{"back to back", 0, 10}, Case{"part of the pause gone", 4, 6},
                 Case{"pause over", 15, 0}}) {
    SCOPED_TRACE(c.name);
    device_.ClearRequests();
    const uint64_t before = clock_.NowMs();
    ASSERT_EQ(transport_.EndSession(), 1);
    EXPECT_EQ(clock_.NowMs(), before);
    EXPECT_EQ(transport_.SessionReadyAtMs(), before + 10);
    clock_.Advance(c.idleMs);
    const uint64_t asked = clock_.NowMs();
    auto pending = std::async(std::launch::async, [&] {
      int result = transport_.BeginSession();
      return std::pair(result, clock_.NowMs() - asked);
    });
    if (c.waitMs > 0) {
      EXPECT_EQ(pending.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
      EXPECT_EQ(Summary(device_.Requests()), (std::vector<Sent>{{2, 0, 0}}));
    }
    while (pending.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
      clock_.StepToward(asked + c.waitMs);  // the wait may not have started yet
      std::this_thread::yield();
    }
    auto [result, waited] = pending.get();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(waited, c.waitMs);
    EXPECT_EQ(Summary(device_.Requests()), (std::vector<Sent>{{2, 0, 0}, {1, 0, 0}}));
  }
}

TEST_F(TransportTest, LateReplyIsNotTakenForTheNextRequest) {
  Open(1);
  device_.SetStatusMemory(0, std::vector<uint8_t>{1, 2, 3, 4});
  device_.InjectFault({SimFault::LateReply, 0x1A, 1, 1, 1500});
  uint8_t status[4] = {};
  auto first = StartBlocked([&] { return transport_.ReadStatus(status, 4, 0); });
  clock_.Advance(1000);
  EXPECT_EQ(first.get(), 0);
  clock_.Advance(600);  // the late reply has arrived by now
  device_.SetStatusMemory(0, std::vector<uint8_t>{5, 6, 7, 8});
  ASSERT_EQ(transport_.ReadStatus(status, 4, 0), 1);
  EXPECT_EQ(std::vector<uint8_t>(status, status + 4), (std::vector<uint8_t>{5, 6, 7, 8}));
}

TEST_F(TransportTest, CloseEndsAWaitingTransactionAtOnce) {
  Open(1);
  device_.InjectFault({SimFault::DropReply, 0x01, 1, 1, 0});
  auto pending = StartBlocked([&] { return transport_.BeginSession(); });
  transport_.CloseInterfaces();
  ASSERT_EQ(pending.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(pending.get(), 0);
  EXPECT_FALSE(transport_.IsOpen());
}

TEST_F(TransportTest, UnplugFailsATransactionAtOnce) {
  Open(1);
  device_.InjectFault({SimFault::DropReply, 0x01, 1, 1, 0});
  auto pending = StartBlocked([&] { return transport_.BeginSession(); });
  device_.Unplug();
  ASSERT_EQ(pending.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(pending.get(), 0);
  EXPECT_EQ(transport_.BeginSession(), HID_ERR_WRITE_FAILED);
}

// Commands, key colours, recoil data and light frames from four threads:
// every reply belongs to its own request.
TEST_F(TransportTest, ConcurrentOperationsNeverTakeEachOthersReplies) {
  Open(1);
  std::vector<uint8_t> pattern = Sequence(40, 0x80);
  device_.SetMemory(300, pattern);
  device_.SetStatusMemory(0, std::vector<uint8_t>{9, 8, 7, 6});
  auto parameters = std::async(std::launch::async, [&] {
    std::vector<uint8_t> back(40);
    for (int i = 0; i < 150; ++i) {
      if (transport_.ReadParameterBlock(back.data(), 40, 300) != 1 || back != pattern) return false;
    }
    return true;
  });
  auto status = std::async(std::launch::async, [&] {
    uint8_t got[4];
    for (int i = 0; i < 150; ++i) {
      if (transport_.ReadStatus(got, 4, 0) != 1 || got[0] != 9 || got[3] != 6) return false;
    }
    return true;
  });
  auto colours = std::async(std::launch::async, [&] {
    std::vector<uint8_t> keys = Sequence(56);
    for (int i = 0; i < 150; ++i) {
      if (transport_.WriteKeyColors(keys.data(), 56, 0, 512) != 1) return false;
    }
    return true;
  });
  auto shoot = std::async(std::launch::async, [&] {
    std::vector<uint8_t> image = Sequence(56);
    for (int i = 0; i < 150; ++i) {
      if (transport_.WriteShootData(image.data(), 56) != 1) return false;
    }
    return true;
  });
  std::vector<uint8_t> frame = Sequence(100);
  for (int i = 0; i < 150; ++i) EXPECT_EQ(transport_.StreamLightFrame(frame.data(), 100), 1);
  EXPECT_TRUE(parameters.get());
  EXPECT_TRUE(status.get());
  EXPECT_TRUE(colours.get());
  EXPECT_TRUE(shoot.get());
  EXPECT_EQ(transport_.busy, 0);
}

}  // namespace

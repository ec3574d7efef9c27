#include "device/keys/KeyTransfers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "device/keys/MacroWalk.h"
#include "platform/clock/FakeClock.h"
#include "platform/hid/SimulatedBus.h"
#include "sim/SimDescriptors.h"
#include "sim/SimKeyDevice.h"
#include "tests/device/keys/MacroFiles.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TraceCapture.h"

namespace {

using keystest::MacFile;
using keystest::MacroConfig;
using platform::hid::SimulatedBus;
using sim::SimFault;
using sim::SimKeyDevice;

// A keyboard or mouse simulator with its receiver, a transport open on one of
// them, and the state a device object keeps for its key transfers.
class KeyTransferTest : public ::testing::Test {
 public:
  void SetUp() override { previousBus_ = platform::hid::SetCurrentHidBus(&bus_); }
  void TearDown() override {
    transport_.CloseInterfaces();
    platform::hid::SetCurrentHidBus(previousBus_);
  }

  void Plug(SimKeyDevice::Kind kind) {
    const bool keyboard = kind == SimKeyDevice::Kind::Keyboard;
    device_ = std::make_unique<SimKeyDevice>(
        bus_,
        SimKeyDevice::Identity{0x320F, static_cast<uint16_t>(keyboard ? 0x505B : 0x7074),
                               static_cast<uint16_t>(keyboard ? 0x50EC : 0x221D), 0x0105, 1,
                               &sim::kVendorInterfaceDescriptor, false,
                               keyboard ? "keyboard" : "mouse"},
        kind);
    ASSERT_TRUE(device_->Plug());
    CHidTransport::Timeouts timeouts;
    timeouts.endSessionPauseMs = 0;
    transport_.SetTimeouts(timeouts);
  }

  void Open(int link) {
    CHidDevice& side = link == 2 ? transport_.receiverInterface : transport_.cableInterface;
    auto paths = link == 2 ? device_->ReceiverPaths() : device_->CablePaths();
    ASSERT_TRUE(side.OpenHidDevice(paths.at(3), true, true, true, false));
    transport_.open = 1;
    transport_.SetLinkMode(link);
  }

  // What the device object does at connection: information, key table, map.
  void Connect(const KeyKindRow& row) {
    ASSERT_EQ(transport_.ReadDeviceInfo(info_.data()), HID_OK);
    image_.keyCount = info_[5];
    transport_.SetBlockSize(static_cast<uint16_t>(image_.keyCount * 3));
    ASSERT_EQ(transport_.ReadKeyTable(image_.bytes.data()), HID_OK);
    image_.valid = true;
    positions_ = BuildKeyPositionMap(row, image_.bytes, image_.keyCount);
  }

  // Every key on its built-in assignment, as the profile templates hold them.
  static std::vector<KeyListEntry> DefaultKeys(const KeyKindRow& row, size_t count) {
    std::vector<KeyListEntry> keys(count);
    for (size_t i = 0; i < count; ++i) {
      const KeyAssignment& own = row.defaults[std::min(i, row.defaults.size() - 1)];
      keys[i].current =
          keys[i].defaults = {static_cast<uint16_t>(i), own.group, own.value, own.code};
    }
    return keys;
  }

  std::vector<uint8_t> Commands() const {
    std::vector<uint8_t> commands;
    for (const sim::SimRequest& r : device_->Requests()) {
      if (commands.empty() || commands.back() != r.command) commands.push_back(r.command);
    }
    return commands;
  }

  KeyAssignment ActiveAt(int position) const {
    auto table = device_->ActiveKeyTable();
    return {table[3 * position], table[3 * position + 1], table[3 * position + 2]};
  }

  KeyDeviceState State(const KeyKindRow& row) { return {row, info_, folder_.str()}; }

  platform::FakeClock clock_;
  platform::Clock* previousClock_ = platform::SetCurrentClock(&clock_);  // undone by ~FakeClock
  SimulatedBus bus_;
  platform::hid::HidBus* previousBus_ = nullptr;
  std::unique_ptr<SimKeyDevice> device_;
  CHidTransport transport_;
  testsupport::TempFolder folder_;
  std::array<uint8_t, 34> info_{};
  KeyTableImage image_;
  KeyPositionMap positions_;
};

TEST_F(KeyTransferTest, KeyboardNumbersMacrosByFirstUseInTableAndImage) {
  Plug(SimKeyDevice::Kind::Keyboard);
  // One spare factory position no key maps to keeps its bytes.
  auto factory = device_->FactoryKeyTable();
  factory[3 * 126] = 0x23;
  device_->SetFactoryKeyTable(factory);
  std::array<uint8_t, 34> info{};
  info[5] = 127;
  device_->SetDeviceInfo(info);
  Open(1);
  Connect(KeyboardKeyRow);
  folder_.WriteFile("macro.config", MacroConfig(6));
  folder_.WriteFile("m5.mac", MacFile(2, 500));
  folder_.WriteFile("m2.mac", MacFile(1, 200));

  auto keys = DefaultKeys(KeyboardKeyRow, 170);
  keys[3].current = {3, 0x70, 5, 1};
  keys[40].current = {40, 0x71, 2, 9};
  keys[60].current = {60, 0x70, 5, 0};
  keys[130].current = {130, 0x40, 0x01, 0};  // shares position 18 but is never sent
  const std::vector<int> macros = MacroListOf(keys, KeyboardKeyRow, positions_, 127, 6);
  ASSERT_EQ(macros, (std::vector<int>{5, 2}));

  EXPECT_EQ(TransferMacros(transport_, State(KeyboardKeyRow), macros), 0);
  const SimKeyDevice::Image image = device_->MacroImage();
  ASSERT_TRUE(image.complete) << image.error;
  ASSERT_EQ(image.records.size(), 2u);
  EXPECT_EQ(image.records[0],
            (std::vector<SimKeyDevice::Event>{{500, true, 1, 4}, {501, true, 1, 4}}));
  EXPECT_EQ(image.records[1], (std::vector<SimKeyDevice::Event>{{200, true, 1, 4}}));

  device_->ClearRequests();
  EXPECT_EQ(TransferKeyTable(transport_, State(KeyboardKeyRow), image_, positions_, 0, keys), 1);
  EXPECT_EQ(Commands(), (std::vector<uint8_t>{0x03, 0x01, 0x09, 0x02}));
  EXPECT_EQ(ActiveAt(positions_[3]), (KeyAssignment{0x70, 0, 1}));
  EXPECT_EQ(ActiveAt(positions_[40]), (KeyAssignment{0x71, 1, 9}));
  EXPECT_EQ(ActiveAt(positions_[60]), (KeyAssignment{0x70, 0, 0}));
  EXPECT_EQ(ActiveAt(18), (KeyAssignment{0x20, 0, 0}));
  EXPECT_EQ(ActiveAt(126), (KeyAssignment{0x23, 0, 0}));
  // The factory table reads back unchanged.
  EXPECT_EQ(device_->FactoryKeyTable(), factory);

  // Without macro.config every macro key goes as its default; the list keeps its macros.
  std::filesystem::remove(folder_ / "macro.config");
  EXPECT_EQ(TransferMacros(transport_, State(KeyboardKeyRow), macros), 0);
  EXPECT_EQ(TransferKeyTable(transport_, State(KeyboardKeyRow), image_, positions_, 0, keys), 1);
  EXPECT_EQ(ActiveAt(positions_[3]), KeyboardKeyPositionTable[3]);
  EXPECT_EQ(keys[3].current.group, 0x70);
}

TEST_F(KeyTransferTest, KeyboardKeyTableRefusesWhatItCannotBuildSoundly) {
  Plug(SimKeyDevice::Kind::Keyboard);
  Open(1);
  Connect(KeyboardKeyRow);
  const auto factory = device_->FactoryKeyTable();
  auto keys = DefaultKeys(KeyboardKeyRow, 126);
  for (auto& key : keys) key.current = {key.current.key, 0x40, 0x02, 0};  // every key: sleep

  struct Case {
    const char* name;
    std::function<void(KeyTransferTest&, KeyTableImage&, std::vector<KeyListEntry>&, int&)> setUp;
    int result;
    std::vector<uint8_t> commands;
  };
  const Case cases[] = {
      {"information read fails",
       [](KeyTransferTest& t, KeyTableImage&, std::vector<KeyListEntry>&, int&) {
         t.device_->InjectFault({SimFault::StatusFF, 0x03});
       },
       0,
       {0x03}},
      {"more than 170 keys",
       [](KeyTransferTest& t, KeyTableImage&, std::vector<KeyListEntry>&, int&) {
         std::array<uint8_t, 34> info{};
         info[5] = 171;
         t.device_->SetDeviceInfo(info);
       },
       0,
       {0x03}},
      {"key count unlike the image's",
       [](KeyTransferTest& t, KeyTableImage&, std::vector<KeyListEntry>&, int&) {
         std::array<uint8_t, 34> info{};
         info[5] = 120;
         t.device_->SetDeviceInfo(info);
       },
       0,
       {0x03}},
      {"no whole image since connection",
       [](KeyTransferTest&, KeyTableImage& image, std::vector<KeyListEntry>&, int&) {
         image.valid = false;
       },
       0,
       {0x03}},
      {"page other than 0",
       [](KeyTransferTest&, KeyTableImage&, std::vector<KeyListEntry>&, int& page) { page = 1; },
       HID_ERR_BAD_PAGE,
       {}},
      {"closed transport",
       [](KeyTransferTest& t, KeyTableImage&, std::vector<KeyListEntry>&, int&) {
         t.transport_.open = 0;
       },
       0,
       {}},
      {"table rejected",
       [](KeyTransferTest& t, KeyTableImage&, std::vector<KeyListEntry>&, int&) {
         t.device_->InjectFault({SimFault::StatusFE, 0x09, 2});
       },
       HID_ERR_STATUS_FE,
       {0x03, 0x01, 0x09}},
  };
  for (const Case& c : cases) {
    std::array<uint8_t, 34> info{};
    info[5] = 126;
    device_->SetDeviceInfo(info);
    device_->SetFactoryKeyTable(factory);
    device_->ClearRequests();
    transport_.open = 1;
    KeyTableImage image = image_;
    std::vector<KeyListEntry> list = keys;
    int page = 0;
    c.setUp(*this, image, list, page);
    testsupport::TraceCapture trace;
    EXPECT_EQ(TransferKeyTable(transport_, State(KeyboardKeyRow), image, positions_, page, list),
              c.result)
        << c.name;
    EXPECT_EQ(Commands(), c.commands) << c.name;
    if (c.result != 1 && c.commands.size() < 3) {
      EXPECT_EQ(device_->ActiveKeyTable(), factory) << c.name;
    }
    if (c.result != 0 || !c.commands.empty()) {
      EXPECT_FALSE(trace.records().empty()) << c.name;
    }
  }
}

// Keys beyond a short list keep the image's bytes; a mapped key inside it is sent.
TEST_F(KeyTransferTest, ShortListLeavesTheImageBytesOfTheRest) {
  Plug(SimKeyDevice::Kind::Keyboard);
  Open(1);
  Connect(KeyboardKeyRow);
  auto keys = DefaultKeys(KeyboardKeyRow, 10);
  keys[2].current = {2, 0x30, 0xE9, 0};
  EXPECT_EQ(TransferKeyTable(transport_, State(KeyboardKeyRow), image_, positions_, 0, keys), 1);
  EXPECT_EQ(ActiveAt(positions_[2]), (KeyAssignment{0x30, 0xE9, 0}));
  EXPECT_EQ(ActiveAt(positions_[75]), KeyboardKeyPositionTable[75]);
}

TEST_F(KeyTransferTest, SecondLayerStartsFromZerosWithMacroNumbersAsStored) {
  Plug(SimKeyDevice::Kind::Keyboard);
  Open(1);
  Connect(KeyboardKeyRow);
  auto keys = DefaultKeys(KeyboardKeyRow, 126);
  keys[5].current = {5, 0x70, 4, 0};
  EXPECT_EQ(TransferSecondKeyTable(transport_, State(KeyboardKeyRow), positions_, 0, keys), 1);
  const auto second = device_->SecondKeyTable();
  const int p = positions_[5];
  EXPECT_EQ((KeyAssignment{second[3 * p], second[3 * p + 1], second[3 * p + 2]}),
            (KeyAssignment{0x70, 4, 0}));
  EXPECT_EQ(second[3 * positions_[0] + 2], 0x29);
  EXPECT_TRUE(std::all_of(second.begin() + 378, second.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(KeyTransferTest, KeyboardMacroImageLimit) {
  Plug(SimKeyDevice::Kind::Keyboard);
  Open(1);
  struct Case {
    const char* name;
    std::vector<int> events;  // per macro
    int result;
    bool sent;
  };
  // 16 + 6 × macros + 4 × events.
  const Case cases[] = {
      {"7168 bytes", {1000, 785}, 0, true},
      {"7170 bytes", {1787}, 1, false},
      {"7172 bytes", {1000, 786}, 2, false},
  };
  folder_.WriteFile("macro.config", MacroConfig(2));
  for (const Case& c : cases) {
    for (size_t i = 0; i < c.events.size(); ++i) {
      folder_.WriteFile("m" + std::to_string(i) + ".mac", MacFile(c.events[i]));
    }
    std::vector<int> list(c.events.size());
    for (size_t i = 0; i < list.size(); ++i) list[i] = static_cast<int>(i);
    device_->ClearRequests();
    EXPECT_EQ(TransferMacros(transport_, State(KeyboardKeyRow), list), c.result) << c.name;
    const auto requests = device_->Requests();
    const bool sent = std::any_of(requests.begin(), requests.end(),
                                  [](const sim::SimRequest& r) { return r.command == 0x15; });
    EXPECT_EQ(sent, c.sent) << c.name;
  }
  EXPECT_TRUE(device_->MacroImage().complete);
}

TEST_F(KeyTransferTest, KeyboardMacroTransferFailureIsReported) {
  Plug(SimKeyDevice::Kind::Keyboard);
  Open(1);
  folder_.WriteFile("macro.config", MacroConfig(1));
  folder_.WriteFile("m0.mac", MacFile(40));
  struct Case {
    const char* name;
    SimFault fault;
    std::vector<uint8_t> commands;
  };
  const Case cases[] = {
      {"begin refused", {SimFault::StatusFF, 0x01}, {0x03, 0x01}},
      {"chunk refused mid-image", {SimFault::StatusFE, 0x15, 2}, {0x03, 0x01, 0x15}},
      {"end refused", {SimFault::StatusFF, 0x02}, {0x03, 0x01, 0x15, 0x02}},
  };
  for (const Case& c : cases) {
    device_->ClearRequests();
    device_->InjectFault(c.fault);
    EXPECT_EQ(TransferMacros(transport_, State(KeyboardKeyRow), {0}), -1) << c.name;
    EXPECT_EQ(Commands(), c.commands) << c.name;
  }
  // Nothing to send: no macro.config, or an empty list.
  EXPECT_EQ(TransferMacros(transport_, State(KeyboardKeyRow), {}), 0);
  std::filesystem::remove(folder_ / "macro.config");
  device_->ClearRequests();
  EXPECT_EQ(TransferMacros(transport_, State(KeyboardKeyRow), {0}), 0);
  EXPECT_EQ(Commands(), (std::vector<uint8_t>{0x03}));
}

// The mouse through its receiver checks the link before each step; a lost
// link stops the transfer without EndSession.
TEST_F(KeyTransferTest, MouseLinkPolicyOverTheReceiver) {
  Plug(SimKeyDevice::Kind::Mouse);
  Open(2);
  Connect(MouseKeyRow);
  folder_.WriteFile("macro.config", MacroConfig(1));
  folder_.WriteFile("m0.mac", MacFile(3));
  auto keys = DefaultKeys(MouseKeyRow, 11);
  keys[4].current = {4, 0x70, 0, 0};

  struct Case {
    const char* name;
    bool table;  // else macros
    bool inRange;
    int lostAtQuery;  // 0: none
    int result;
    std::vector<uint8_t> commands;
  };
  const Case cases[] = {
      {"table: link query fails", true, false, 0, 0, {0xAA}},
      {"table: link lost after BeginSession", true, true, 3, 0, {0xAA, 0x03, 0xAA, 0x01, 0xAA}},
      {"table: link holds", true, true, 0, 1, {0xAA, 0x03, 0xAA, 0x01, 0xAA, 0x09, 0xAA, 0x02}},
      {"macros: first check fails", false, false, 0, 0, {0xAA}},
      {"macros: link lost after BeginSession", false, true, 3, -1, {0xAA, 0x03, 0xAA, 0x01, 0xAA}},
      {"macros: link lost before EndSession",
       false,
       true,
       4,
       -1,
       {0xAA, 0x03, 0xAA, 0x01, 0xAA, 0x15, 0xAA}},
      {"macros: link holds", false, true, 0, 0, {0xAA, 0x03, 0xAA, 0x01, 0xAA, 0x15, 0xAA, 0x02}},
  };
  for (const Case& c : cases) {
    device_->ClearRequests();
    device_->SetInRange(c.inRange);
    if (c.lostAtQuery != 0) device_->InjectFault({SimFault::StatusFF, 0xAA, c.lostAtQuery});
    const int result =
        c.table ? TransferKeyTable(transport_, State(MouseKeyRow), image_, positions_, 0, keys)
                : TransferMacros(transport_, State(MouseKeyRow), {0});
    EXPECT_EQ(result, c.result) << c.name;
    EXPECT_EQ(Commands(), c.commands) << c.name;
    EXPECT_EQ(device_->InSession(), c.lostAtQuery != 0) << c.name;
  }
  EXPECT_EQ(ActiveAt(positions_[4]), (KeyAssignment{0x70, 0, 0}));
}

TEST_F(KeyTransferTest, MouseMacroSpaceComesFromTheDeviceInformation) {
  Plug(SimKeyDevice::Kind::Mouse);
  Open(1);
  std::array<uint8_t, 34> info{};
  info[5] = 11;
  info[6] = 1;  // 128 bytes
  device_->SetDeviceInfo(info);
  folder_.WriteFile("macro.config", MacroConfig(1));
  folder_.WriteFile("m0.mac", MacFile(27));  // 16 + 6 + 108 = 130
  EXPECT_EQ(TransferMacros(transport_, State(MouseKeyRow), {0}), 1);
  folder_.WriteFile("m0.mac", MacFile(26));  // 126
  EXPECT_EQ(TransferMacros(transport_, State(MouseKeyRow), {0}), 0);
  EXPECT_TRUE(device_->MacroImage().complete);
  EXPECT_EQ(device_->MacroSpace(), 128u);
}

TEST_F(KeyTransferTest, RecoilImageHoldsFourRecordsAndRefusesSixteenBitOverflow) {
  Plug(SimKeyDevice::Kind::Mouse);
  Open(2);
  folder_.WriteFile("ShootData_1.Shoot", MacFile(3, 10));
  EXPECT_EQ(TransferShootData(transport_, State(MouseKeyRow)), 1);
  SimKeyDevice::Image image = device_->ShootImage();
  ASSERT_TRUE(image.complete) << image.error;
  ASSERT_EQ(image.records.size(), 4u);
  EXPECT_TRUE(image.records[0].empty() && image.records[2].empty() && image.records[3].empty());
  EXPECT_EQ(image.records[1].size(), 3u);
  for (const sim::SimRequest& r : device_->Requests()) {
    if (r.command == 0x17) {
      EXPECT_LE(r.length, 56);
    }
  }

  folder_.WriteFile("ShootData_3.Shoot", MacFile(16400));
  device_->ClearRequests();
  testsupport::TraceCapture trace;
  EXPECT_EQ(TransferShootData(transport_, State(MouseKeyRow)), kShootImageTooLarge);
  EXPECT_TRUE(trace.Contains("refused"));
  EXPECT_EQ(Commands(), (std::vector<uint8_t>{0xAA, 0x03}));
}

// A gun file that is there but cannot be used is never sent as an empty
// pattern: nothing goes to the mouse, which keeps what it has.
TEST_F(KeyTransferTest, RecoilFileThatCannotBeReadSendsNothing) {
  Plug(SimKeyDevice::Kind::Mouse);
  Open(2);
  folder_.WriteFile("ShootData_1.Shoot", MacFile(3, 10));
  for (const char* damage : {"{\"Events\": [", "[1, 2]", "{\"Events\": 5}"}) {
    SCOPED_TRACE(damage);
    folder_.WriteFile("ShootData_2.Shoot", damage);
    device_->ClearRequests();
    testsupport::TraceCapture trace;
    EXPECT_EQ(TransferShootData(transport_, State(MouseKeyRow)), kShootFileUnreadable);
    EXPECT_TRUE(trace.Contains("ShootData_2.Shoot cannot be read"));
    for (const uint8_t command : Commands()) EXPECT_NE(command, 0x17);
  }
}

}  // namespace

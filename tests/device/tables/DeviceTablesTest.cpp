#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "device/tables/DeviceKindTable.h"
#include "device/tables/DeviceModelTable.h"
#include "device/tables/DevicePath.h"
#include "device/tables/DeviceSkinTable.h"
#include "device/tables/DeviceTypes.h"
#include "device/tables/InterfaceMatching.h"
#include "device/tables/SupportedInterfaceTable.h"
#include "device/tables/SupportedModelTable.h"

namespace {

std::vector<DeviceMatchEntry> EntryList() {
  const auto& table = SupportedInterfaceTable();
  return {table.begin(), table.end()};
}

TEST(DevicePathTest, ParsersReadTheHexNumberAfterEachMarker) {
  struct Case {
    const char* name;
    const char* path;
    uint16_t vid, pid, mi, col;
  };
  const Case cases[] = {
      {"lower case", "\\\\?\\hid#vid_320f&pid_505b&mi_01&col04#{4d1e55b2}", 0x320F, 0x505B, 1, 4},
      {"upper case", "\\\\?\\HID#VID_320F&PID_50EC&MI_01&COL03#{4d1e55b2}", 0x320F, 0x50EC, 1, 3},
      {"no collection", "hid#vid_0c76&pid_1630&mi_03#hidraw2#0003:0C76:1630.0003", 0x0C76, 0x1630,
       3, 0},
      {"no vendor marker", "hid#pid_1630&mi_03", 0, 0x1630, 3, 0},
      {"more than four digits keep the low 16 bits", "hid#vid_12345&pid_abcdef01", 0x2345, 0xEF01,
       0, 0},
      {"marker without digits", "hid#vid_&pid_x", 0, 0, 0, 0},
      {"synthetic hidraw path", "hid#vid_320f&pid_505b&mi_01&col04#hidraw3#0003:320F:505B.0004",
       0x320F, 0x505B, 1, 4},
      {"empty", "", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseVidFromPath(c.path), c.vid);
    EXPECT_EQ(ParsePidFromPath(c.path), c.pid);
    EXPECT_EQ(ParseInterfaceFromPath(c.path), c.mi);
    EXPECT_EQ(ParseCollectionFromPath(c.path), c.col);
  }
}

TEST(SupportedInterfaceTableTest, TwinsNameEachOtherAndShareTheirInterface) {
  const auto table = SupportedInterfaceTable();
  for (size_t row = 0; row < table.size(); ++row) {
    const DeviceMatchEntry& entry = table[row];
    EXPECT_EQ(entry.connected, 0);
    EXPECT_TRUE(entry.devicePath.empty());
    if (!entry.hasPair) continue;
    ASSERT_LT(entry.pairIndex, table.size());
    const DeviceMatchEntry& twin = table[entry.pairIndex];
    EXPECT_EQ(twin.pairIndex, row);
    EXPECT_EQ(twin.interfaceNumber, entry.interfaceNumber);
    EXPECT_EQ(twin.collectionNumber, entry.collectionNumber);
    EXPECT_EQ(twin.interfaceRole, entry.interfaceRole);
    EXPECT_NE(twin.productId, entry.productId);
    EXPECT_FALSE(twin.Matches(entry)) << row;
  }
  DeviceMatchEntry copy = table[0];
  copy.connected = 1;
  copy.devicePath = "hid#vid_320f&pid_505b&mi_01&col04#hidraw3#0003:320F:505B.0004";
  EXPECT_TRUE(copy.Matches(table[0]));
  EXPECT_EQ(DeviceMatchEntry{}.devicePath, "");
}

// The rows the shipped models give, twins named by row, as discovery has
// always listed them; rows of models added after them follow.
TEST(SupportedInterfaceTableTest, RowsFollowTheModels) {
  struct Row {
    uint16_t pid, mi, col, type, role, page, usage, hasPair, pair;
  };
  const Row expected[] = {
      {0x505B, 1, 4, DEVTYPE_KEYBOARD, IFROLE_MAIN, 0xFF1C, 0x92, 1, 2},
      {0x505B, 1, 3, DEVTYPE_KEYBOARD, IFROLE_SECONDARY, 0x000C, 0x01, 1, 3},
      {0x50EC, 1, 4, DEVTYPE_KEYBOARD_RECEIVER, IFROLE_MAIN, 0xFF1C, 0x92, 1, 0},
      {0x50EC, 1, 3, DEVTYPE_KEYBOARD_RECEIVER, IFROLE_SECONDARY, 0x000C, 0x01, 1, 1},
      {0x7074, 1, 4, DEVTYPE_MOUSE, IFROLE_MAIN, 0xFF1C, 0x92, 1, 6},
      {0x7074, 1, 3, DEVTYPE_MOUSE, IFROLE_SECONDARY, 0x000C, 0x01, 1, 7},
      {0x221D, 1, 4, DEVTYPE_MOUSE_RECEIVER, IFROLE_MAIN, 0xFF1C, 0x92, 1, 4},
      {0x221D, 1, 3, DEVTYPE_MOUSE_RECEIVER, IFROLE_SECONDARY, 0x000C, 0x01, 1, 5},
      {0x1004, 1, 4, DEVTYPE_MOUSEPAD, IFROLE_MAIN, 0xFF1C, 0x92, 0, 0},
      {0x1004, 1, 3, DEVTYPE_MOUSEPAD, IFROLE_SECONDARY, 0x000C, 0x01, 0, 0},
      {0x1630, 3, 0, DEVTYPE_HEADSET, IFROLE_MAIN, 0x000C, 0x01, 0, 0},
  };
  const auto table = SupportedInterfaceTable();
  ASSERT_GE(table.size(), std::size(expected));
  for (size_t row = 0; row < std::size(expected); ++row) {
    SCOPED_TRACE(row);
    const DeviceMatchEntry& entry = table[row];
    const Row& want = expected[row];
    EXPECT_EQ(entry.vendorId, want.pid == 0x1630 ? 0x0C76 : 0x320F);
    EXPECT_EQ(entry.productId, want.pid);
    EXPECT_EQ(entry.interfaceNumber, want.mi);
    EXPECT_EQ(entry.collectionNumber, want.col);
    EXPECT_EQ(entry.deviceType, want.type);
    EXPECT_EQ(entry.interfaceRole, want.role);
    EXPECT_EQ(entry.usagePage, want.page);
    EXPECT_EQ(entry.usage, want.usage);
    EXPECT_EQ(entry.hasPair, want.hasPair);
    EXPECT_EQ(entry.pairIndex, want.pair);
  }
  EXPECT_STREQ(DeviceModelTable[DEVKIND_KEYBOARD].model, "RP40M01A");
  EXPECT_EQ(DeviceKindTable[DEVKIND_MOUSE].productId, 0x7074);
  EXPECT_EQ(DeviceKindTable[DEVKIND_HEADSET].deviceType, DEVTYPE_HEADSET);
}

// A table that cannot stand fails to compile where it is checked, naming
// the first row that breaks a rule and the rule.
constexpr SupportedModel kPad{0x320F, 0x1004, DEVKIND_MOUSEPAD, ModelLink::Cable, 0, 1,
                              kVendorCommands, kConsumerNotices, "", "pad"};
constexpr SupportedModel kCable{0x320F, 0x7074, DEVKIND_MOUSE, ModelLink::Cable, 0x221D, 1,
                                kVendorCommands, kConsumerNotices, "", "mouse"};
constexpr SupportedModel kDongle{0x320F, 0x221D, DEVKIND_MOUSE, ModelLink::Receiver, 0x7074, 1,
                                 kVendorCommands, kConsumerNotices, "", "dongle"};
constexpr SupportedModel With(SupportedModel model, void (*change)(SupportedModel&)) {
  change(model);
  return model;
}
constexpr bool Breaks(std::span<const SupportedModel> models, size_t row, ModelRule rule) {
  const BrokenModelRow broken = FirstBrokenModelRow(models);
  return broken.row == row && broken.rule == rule;
}
static_assert(ModelTableValid(std::array{kPad, kCable, kDongle}));
static_assert(ModelTableValid(kSupportedModels));
static_assert(Breaks(std::array{kCable, kDongle, kPad, With(kPad, [](SupportedModel& m) {
                                  m.displayName = "other";
                                })},
                     3, ModelRule::IdsUnique));
static_assert(Breaks(std::array{kPad, With(kCable, [](SupportedModel& m) {
                                  m.productId = 0x1005;
                                  m.twinProductId = 0;
                                  m.displayName = "pad";
                                })},
                     1, ModelRule::NameUnique));
static_assert(Breaks(std::array{kPad, kCable}, 1, ModelRule::TwinIsListed));
static_assert(Breaks(std::array{kCable, With(kDongle,
                                             [](SupportedModel& m) { m.twinProductId = 0x1004; }),
                                kPad},
                     0, ModelRule::TwinNamesItBack));
static_assert(Breaks(std::array{kCable, With(kDongle,
                                             [](SupportedModel& m) { m.link = ModelLink::Cable; })},
                     0, ModelRule::TwinIsTheSameDevice));
static_assert(Breaks(std::array{kCable,
                                With(kDongle, [](SupportedModel& m) { m.interfaceNumber = 2; })},
                     0, ModelRule::TwinIsTheSameDevice));
static_assert(Breaks(std::array{kCable, kDongle, With(kPad, [](SupportedModel& m) {
                                  m.link = ModelLink::Receiver;
                                })},
                     2, ModelRule::KindHasThisLink));
static_assert(Breaks(std::array{With(kPad, [](SupportedModel& m) { m.command = kNoCollection; })},
                     0, ModelRule::HasCommands));
// The name is a TQ580_SIMULATE word and a state file's name.
TEST(SupportedModelTableTest, NamesAreOneWordOfTheirOwn) {
  const struct {
    const char* name;
    ModelRule rule;
  } cases[] = {
      {"", ModelRule::NameGiven},
      {"all", ModelRule::NameIsNotAll},
      {"keyboard,tkl", ModelRule::NameIsOneWord},
      {"keyboard tkl", ModelRule::NameIsOneWord},
      {"../keyboard", ModelRule::NameIsOneWord},
      {"keyboard-012345678901234567890123456789x", ModelRule::NameIsOneWord},
      {"dongle", ModelRule::NameUnique},
      {"Keyboard_TKL-2", ModelRule::Kept},
      {"keyboard-012345678901234567890123456789", ModelRule::Kept},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    std::array models{kCable, kDongle, kPad};
    models[2].displayName = row.name;
    const BrokenModelRow broken = FirstBrokenModelRow(models);
    EXPECT_EQ(broken.rule, row.rule);
    if (row.rule != ModelRule::Kept) {
      EXPECT_EQ(broken.row, 2u);
    }
  }
}

TEST(InterfaceMatchingTest, PathsAndProbesClaimRowsZeroOneAndTen) {
  struct Case {
    const char* name;
    const char* path;
    ProbedInterface probe;
    bool candidate;
    int row;  // -1: not claimed
  };
  const Case cases[] = {
      {"keyboard command collection",
       "hid#vid_320f&pid_505b&mi_01&col04#hidraw1#0003:320F:505B.0002",
       {0x320F, 0x505B, 0xFF1C, 0x92},
       true,
       0},
      {"keyboard consumer collection",
       "hid#vid_320f&pid_505b&mi_01&col03#hidraw1#0003:320F:505B.0002",
       {0x320F, 0x505B, 0x000C, 0x01},
       true,
       1},
      {"headset",
       "hid#vid_0c76&pid_1630&mi_03#hidraw2#0003:0C76:1630.0003",
       {0x0C76, 0x1630, 0x000C, 0x01},
       true,
       10},
      {"usage does not fit the row",
       "hid#vid_320f&pid_505b&mi_01&col04#hidraw1#0003:320F:505B.0002",
       {0x320F, 0x505B, 0x000C, 0x01},
       true,
       -1},
      {"keyboard interface 0",
       "hid#vid_320f&pid_505b&mi_00#hidraw0#0003:320F:505B.0001",
       {0x320F, 0x505B, 0x01, 0x06},
       false,
       -1},
      {"unrelated device of the headset's vendor",
       "hid#vid_0c76&pid_1600&mi_03#hidraw5#x",
       {0x0C76, 0x1600, 0x000C, 0x01},
       false,
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<DeviceMatchEntry> entries = EntryList();
    EXPECT_EQ(IsCandidatePath(c.path, entries), c.candidate);
    EXPECT_EQ(ClaimInterface(entries, c.path, c.probe), c.row);
    if (c.row < 0) continue;
    EXPECT_EQ(entries[c.row].connected, 1);
    EXPECT_EQ(entries[c.row].devicePath, c.path);
    // Claimed: no longer a candidate, not claimed twice.
    EXPECT_FALSE(IsCandidatePath(c.path, entries));
    EXPECT_EQ(ClaimInterface(entries, c.path, c.probe), -1);
  }
}

TEST(InterfaceMatchingTest, KindsResolveFromTypesAndKeys) {
  EXPECT_EQ(DeviceKindOfType(DEVTYPE_KEYBOARD), DEVKIND_KEYBOARD);
  EXPECT_EQ(DeviceKindOfType(DEVTYPE_KEYBOARD_RECEIVER), DEVKIND_KEYBOARD);
  EXPECT_EQ(DeviceKindOfType(DEVTYPE_MOUSE_RECEIVER), DEVKIND_MOUSE);
  EXPECT_EQ(DeviceKindOfType(DEVTYPE_MOUSEPAD), DEVKIND_MOUSEPAD);
  EXPECT_EQ(DeviceKindOfType(DEVTYPE_HEADSET), DEVKIND_HEADSET);
  EXPECT_EQ(DeviceKindOfType(5), -1);
  // The mouse's key names row 4; its receiver row 6 reaches it as its twin.
  EXPECT_EQ(KindEntryRow(DEVKIND_MOUSE), 4);
  EXPECT_EQ(SupportedInterfaceTable()[6].pairIndex, 4);
  EXPECT_EQ(KindEntryRow(DEVKIND_KEYBOARD), 0);
  EXPECT_EQ(KindEntryRow(DEVKIND_MOUSEPAD), 8);
  EXPECT_EQ(KindEntryRow(DEVKIND_HEADSET), 10);
  EXPECT_EQ(KindEntryRow(4), -1);
  EXPECT_STREQ(DeviceKindTable[DEVKIND_HEADSET].kindName, "HD");
  EXPECT_EQ(DeviceSkinTable[DEVKIND_KEYBOARD].ledCount, 170);
  EXPECT_STREQ(DeviceModelTable[3].versionText, "V0104");
}

}  // namespace

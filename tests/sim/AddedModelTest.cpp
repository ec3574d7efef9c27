#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "device/tables/DevicePath.h"
#include "device/tables/ModelPackagingText.h"
#include "device/tables/SupportedInterfaceTable.h"
#include "device/tables/SupportedModelTable.h"
#include "platform/hid/HidBus.h"
#include "sim/SimulatedDevices.h"

namespace {

// The model table with one more row, a second keyboard by cable: everything
// below follows from that row alone.
constexpr SupportedModel kNewModel{0x320F, 0x5060, DEVKIND_KEYBOARD, ModelLink::Cable, 0, 1,
                                   kVendorCommands, kConsumerNotices, "RP40M05A", "keyboard-tkl"};
constexpr auto kModels = [] {
  std::array<SupportedModel, kSupportedModels.size() + 1> models{};
  std::copy(kSupportedModels.begin(), kSupportedModels.end(), models.begin());
  models.back() = kNewModel;
  return models;
}();
static_assert(ModelTableValid(kModels));
constexpr size_t kRowCount = InterfaceCountOf(kModels);
constexpr auto kRows = InterfaceRowsOf<kRowCount>(kModels);

TEST(AddedModelTest, GetsItsInterfaceRowsAndLeavesTheOthersAsTheyWere) {
  ASSERT_EQ(kRowCount, kSupportedInterfaceCount + 2);
  for (size_t row = 0; row < kSupportedInterfaceCount; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(kRows[row].productId, kSupportedInterfaceRows[row].productId);
    EXPECT_EQ(kRows[row].twinRow, kSupportedInterfaceRows[row].twinRow);
  }
  const InterfaceRow& command = kRows[kSupportedInterfaceCount];
  const InterfaceRow& notices = kRows[kSupportedInterfaceCount + 1];
  EXPECT_EQ(command.deviceType, DEVTYPE_KEYBOARD);
  EXPECT_EQ(command.interfaceRole, IFROLE_MAIN);
  EXPECT_EQ(command.usagePage, 0xFF1C);
  EXPECT_EQ(notices.interfaceRole, IFROLE_SECONDARY);
  EXPECT_EQ(notices.collectionNumber, 3);
  EXPECT_EQ(command.twinRow, -1);
}

TEST(AddedModelTest, GetsItsUdevLineAndModalias) {
  EXPECT_NE(UdevRuleText(kModels).find(
                "ATTRS{idVendor}==\"320f\", ATTRS{idProduct}==\"5060\", TAG+=\"uaccess\"\n"),
            std::string::npos);
  EXPECT_NE(ModaliasLines(kModels, "").find("<modalias>usb:v320Fp5060*</modalias>\n"),
            std::string::npos);
}

// The simulator plugs the new row as its kind's device, and every interface
// it lists is one of the new rows: discovery would claim it.
TEST(AddedModelTest, IsSimulatedAndEveryCollectionFitsARow) {
  const auto kind = static_cast<sim::SimulatedKind>(kModels.size() - 1);
  sim::SimulatedDevices devices({kind}, "", kModels);
  ASSERT_NE(devices.Find(kind), nullptr);
  auto paths = devices.bus().Enumerate();
  ASSERT_TRUE(paths);
  int claimed = 0;
  for (const std::string& path : *paths) {
    SCOPED_TRACE(path);
    EXPECT_EQ(ParsePidFromPath(path), 0x5060);
    auto handle = devices.bus().Open(path, {});
    ASSERT_TRUE(handle);
    const auto& collection = (*handle)->Collection();
    for (size_t row = kSupportedInterfaceCount; row < kRowCount; ++row) {
      const InterfaceRow& r = kRows[row];
      claimed += ParseInterfaceFromPath(path) == r.interfaceNumber &&
                 ParseCollectionFromPath(path) == r.collectionNumber &&
                 collection.usagePage == r.usagePage && collection.usage == r.usage;
    }
  }
  EXPECT_EQ(claimed, 2) << "the command and the notice collection";
}

}  // namespace

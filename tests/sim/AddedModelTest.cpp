#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "device/tables/DevicePath.h"
#include "device/tables/ModelPackagingText.h"
#include "device/tables/SupportedInterfaceTable.h"
#include "device/tables/SupportedModelTable.h"
#include "platform/hid/HidBus.h"
#include "sim/SimulatedDevices.h"
#include "tests/support/AddedModelTable.h"

namespace {

// Everything below follows from the added row alone.
constexpr auto& kModels = testsupport::kModelsWithAddedModel;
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

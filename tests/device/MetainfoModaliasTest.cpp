#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "device/tables/SupportedInterfaceTable.h"

namespace {

// Software centres offer the program for a plugged-in device by these
// modaliases: one per vendor and product pair of the table, no other.
TEST(MetainfoModaliasTest, ProvidesEverySupportedPairAndNothingElse) {
  std::ifstream in(TQ580_METAINFO);
  ASSERT_TRUE(in) << TQ580_METAINFO;
  const std::string text(std::istreambuf_iterator<char>(in), {});
  const std::regex modalias(R"(<modalias>([^<]*)</modalias>)");
  std::set<std::string> provided;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), modalias);
       it != std::sregex_iterator(); ++it)
    provided.insert((*it)[1]);
  std::set<std::string> expected;
  for (const DeviceMatchEntry& row : SupportedInterfaceTable()) {
    char line[32];
    std::snprintf(line, sizeof line, "usb:v%04Xp%04X*", row.vendorId, row.productId);
    expected.insert(line);
  }
  EXPECT_EQ(provided, expected);
}

}  // namespace

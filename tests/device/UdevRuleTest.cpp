#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <utility>

#include "device/tables/SupportedInterfaceTable.h"

namespace {

// The rule the build wrote: every vendor and product pair of the table has
// its own line, once; nothing else is granted (vendor 0x0C76 makes unrelated
// devices too).
TEST(UdevRuleTest, GrantsEverySupportedPairAndNothingElse) {
  std::ifstream rules(TQ580_UDEV_RULE);
  ASSERT_TRUE(rules) << TQ580_UDEV_RULE;
  const std::regex line(R"re(^SUBSYSTEM=="hidraw", ATTRS\{idVendor\}=="([0-9a-f]{4})", )re"
                        R"re(ATTRS\{idProduct\}=="([0-9a-f]{4})", TAG\+="uaccess"$)re");
  std::set<std::pair<std::string, std::string>> granted;
  std::string text;
  size_t lines = 0;
  while (std::getline(rules, text)) {
    if (text.empty() || text[0] == '#') continue;
    ++lines;
    std::smatch match;
    ASSERT_TRUE(std::regex_match(text, match, line)) << text;
    granted.insert({match[1], match[2]});
  }
  std::set<std::pair<std::string, std::string>> expected;
  for (const DeviceMatchEntry& row : SupportedInterfaceTable()) {
    char vendor[8], product[8];
    std::snprintf(vendor, sizeof vendor, "%04x", row.vendorId);
    std::snprintf(product, sizeof product, "%04x", row.productId);
    expected.insert({vendor, product});
  }
  EXPECT_EQ(granted, expected);
  EXPECT_EQ(lines, kSupportedModels.size());
  // Below 73: the seat rules (73-seat-late) must see the tag.
  std::string name =
      std::string(TQ580_UDEV_RULE).substr(std::string(TQ580_UDEV_RULE).rfind('/') + 1);
  EXPECT_LT(std::stoi(name.substr(0, 2)), 73);
}

}  // namespace

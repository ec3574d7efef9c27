#include "platform/hid/ReportDescriptor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "platform/hid/HidUsages.h"
#include "tests/platform/hid/DescriptorBytes.h"

namespace {

using platform::hid::GetScaledUsageValue;
using platform::hid::GetUsages;
using platform::hid::GetUsageValue;
using platform::hid::HidStatus;
using platform::hid::MaxUsageListLength;
using platform::hid::ParseReportDescriptor;
using platform::hid::ReportDescriptor;
using platform::hid::ReportType;
using platform::hid::TopLevelCollection;

std::vector<uint8_t> Hex(const std::string& text) {
  std::vector<uint8_t> bytes;
  std::istringstream in(text);
  std::string word;
  while (in >> word) bytes.push_back(static_cast<uint8_t>(std::stoul(word, nullptr, 16)));
  return bytes;
}

ReportDescriptor Parse(const std::vector<uint8_t>& bytes) {
  auto parsed = ParseReportDescriptor(bytes);
  EXPECT_TRUE(parsed) << (parsed ? "" : parsed.error().message);
  return parsed ? *parsed : ReportDescriptor{};
}

TEST(ReportDescriptorTest, CollectionsCarryUsageAndLengthsCountedWithTheIdByte) {
  struct Expected {
    uint16_t page, usage, input, output, feature;
  };
  struct Case {
    const char* name;
    const std::vector<uint8_t>& bytes;
    bool usesIds;
    std::vector<Expected> collections;
  };
  const Case cases[] = {
      {"vendor interface",
       hidtest::kVendorInterface,
       true,
       {{0x01, 0x80, 2, 0, 0},
        {0x01, 0x06, 16, 0, 0},
        {0x0C, 0x01, 3, 0, 0},
        {0xFF1C, 0x92, 64, 64, 0}}},
      {"boot keyboard without ids", hidtest::kBootKeyboard, false, {{0x01, 0x06, 9, 2, 0}}},
      {"headset", hidtest::kHeadset, true, {{0x0C, 0x01, 64, 64, 0}}},
      {"nested physical collection", hidtest::kBluetoothMouse, false, {{0x01, 0x02, 5, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReportDescriptor descriptor = Parse(c.bytes);
    EXPECT_EQ(descriptor.usesReportIds, c.usesIds);
    ASSERT_EQ(descriptor.collections.size(), c.collections.size());
    for (size_t i = 0; i < c.collections.size(); ++i) {
      const TopLevelCollection& got = descriptor.collections[i];
      EXPECT_EQ(got.usagePage, c.collections[i].page) << i;
      EXPECT_EQ(got.usage, c.collections[i].usage) << i;
      EXPECT_EQ(got.inputLength, c.collections[i].input) << i;
      EXPECT_EQ(got.outputLength, c.collections[i].output) << i;
      EXPECT_EQ(got.featureLength, c.collections[i].feature) << i;
    }
  }
}

TEST(ReportDescriptorTest, PushPopRestoresGlobalsAndRangesBecomeOneCapability) {
  // Push, change the page and size, pop: the second field is back on the
  // consumer page with 8-bit elements.
  auto descriptor =
      Parse(Hex("05 0C 09 01 A1 01 85 02 75 08 95 01 15 00 26 FF 00 "
                "A4 05 09 75 01 95 08 25 01 19 01 29 08 81 02 B4 "
                "09 E0 81 02 C0"));
  const TopLevelCollection& collection = descriptor.collections.at(0);
  ASSERT_EQ(collection.fields.size(), 2u);
  EXPECT_EQ(collection.fields[0].usagePage, 0x09);
  EXPECT_EQ(collection.fields[0].bitSize, 1u);
  EXPECT_EQ(collection.fields[1].usagePage, 0x0C);
  EXPECT_EQ(collection.fields[1].bitSize, 8u);
  EXPECT_EQ(collection.fields[1].bitOffset, 8u);
  EXPECT_EQ(collection.inputLength, 3);
  ASSERT_EQ(collection.buttonCaps.size(), 1u);
  EXPECT_TRUE(collection.buttonCaps[0].isRange);
  EXPECT_EQ(collection.buttonCaps[0].usageMin, 1);
  EXPECT_EQ(collection.buttonCaps[0].usageMax, 8);
  ASSERT_EQ(collection.valueCaps.size(), 1u);
  EXPECT_EQ(collection.valueCaps[0].usageMin, 0xE0);
  EXPECT_EQ(MaxUsageListLength(collection, ReportType::Input, 0x09), 8u);
}

TEST(ReportDescriptorTest, InconsistentDescriptorsFail) {
  struct Case {
    const char* name;
    const char* hex;
  };
  const Case cases[] = {
      {"truncated item", "05 01 09 02 A1 01 26 FF"},
      {"end without collection", "05 01 C0"},
      {"collection left open", "05 01 09 02 A1 01 75 08 95 01 81 02"},
      {"pop without push", "05 01 09 02 A1 01 B4 C0"},
      {"push left open", "A4 05 01 09 02 A1 01 C0"},
      {"report id zero", "05 01 09 02 A1 01 85 00 C0"},
      {"field outside a collection", "75 08 95 01 81 02"},
      {"report over 4096 bytes", "05 01 09 02 A1 01 75 08 96 01 10 81 02 C0"},
      {"size times count overflows", "05 01 09 02 A1 01 77 FF FF FF FF 97 FF FF FF FF 81 02 C0"},
      {"one id in two collections",
       "09 01 A1 01 85 01 75 08 95 01 81 02 C0 09 02 A1 01 85 01 75 08 95 01 81 02 C0"},
      {"numbered and unnumbered reports", "09 01 A1 01 75 08 95 01 81 02 85 02 81 02 C0"},
      {"usage range with one end", "09 01 A1 01 19 01 75 08 95 01 81 00 C0"},
  };
  for (const Case& c : cases) {
    auto parsed = ParseReportDescriptor(Hex(c.hex));
    EXPECT_FALSE(parsed) << c.name;
  }
}

// Every prefix and single-byte mutation of a real descriptor parses or fails
// cleanly (the sanitizer builds catch reads out of bounds).
TEST(ReportDescriptorTest, MutatedDescriptorsNeverCrash) {
  const std::vector<uint8_t>& original = hidtest::kVendorInterface;
  for (size_t cut = 0; cut <= original.size(); ++cut) {
    std::vector<uint8_t> prefix(original.begin(), original.begin() + static_cast<long>(cut));
    (void)ParseReportDescriptor(prefix);
  }
  for (size_t at = 0; at < original.size(); ++at) {
    for (uint8_t value : {0x00, 0x03, 0x7F, 0x80, 0xC0, 0xFE, 0xFF}) {
      std::vector<uint8_t> mutated = original;
      mutated[at] = value;
      auto parsed = ParseReportDescriptor(mutated);
      if (!parsed) continue;
      for (const TopLevelCollection& collection : parsed->collections) {
        EXPECT_LE(collection.inputLength, platform::hid::kMaxReportBytes);
        if (collection.inputLength == 0) continue;
        static uint8_t ones[platform::hid::kMaxReportBytes];
        std::fill(std::begin(ones), std::end(ones), 0xFF);
        std::span<const uint8_t> report(ones, collection.inputLength);
        uint16_t usages[64];
        size_t count = 0;
        (void)GetUsages(collection, ReportType::Input, collection.usagePage, report, usages, 64,
                        count);
      }
    }
  }
}

TEST(HidUsagesTest, DecodesArraysBitmapsAndValues) {
  ReportDescriptor vendor = Parse(hidtest::kVendorInterface);
  const TopLevelCollection& consumer = vendor.collections[2];
  const TopLevelCollection& keyboard = vendor.collections[1];
  uint16_t usages[16];
  size_t count = 0;

  struct Case {
    const char* name;
    const TopLevelCollection& collection;
    uint16_t page;
    std::vector<uint8_t> report;
    HidStatus status;
    std::vector<uint16_t> usages;
  };
  std::vector<uint8_t> keys(16, 0);
  keys[0] = 2;
  keys[1] = 0x11;   // usages 0 and 4; 0 means nothing and is skipped
  keys[15] = 0x80;  // usage 0x77
  const Case cases[] = {
      {"consumer code 0x401", consumer, 0x0C, {3, 0x01, 0x04}, HidStatus::Success, {0x401}},
      {"consumer code 0x1103", consumer, 0x0C, {3, 0x03, 0x11}, HidStatus::Success, {0x1103}},
      {"array value above logical max", consumer, 0x0C, {3, 0x00, 0x80}, HidStatus::Success, {}},
      {"released: value 0", consumer, 0x0C, {3, 0, 0}, HidStatus::Success, {}},
      {"wrong length", consumer, 0x0C, {3, 0x01, 0x04, 0}, HidStatus::InvalidReportLength, {}},
      {"another collection's id",
       consumer,
       0x0C,
       {4, 0x01, 0x04},
       HidStatus::IncompatibleReportId,
       {}},
      {"keyboard bitmap", keyboard, 0x07, keys, HidStatus::Success, {4, 0x77}},
      {"other page", keyboard, 0x0C, keys, HidStatus::Success, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    usages[0] = 0xEEEE;
    EXPECT_EQ(GetUsages(c.collection, ReportType::Input, c.page, c.report, usages, 16, count),
              c.status);
    EXPECT_EQ(std::vector<uint16_t>(usages, usages + count), c.usages);
  }
  // A capacity too small for the pressed usages.
  EXPECT_EQ(GetUsages(keyboard, ReportType::Input, 0x07, keys, usages, 1, count),
            HidStatus::BufferTooSmall);
}

TEST(HidUsagesTest, ValuesAreSignExtendedAndScaled) {
  ReportDescriptor mouse = Parse(hidtest::kBluetoothMouse);
  const TopLevelCollection& collection = mouse.collections[0];
  // No report ids: the id byte is 0; buttons 1 and 3, x = -5, y = 7, wheel = -1.
  std::vector<uint8_t> report = {0, 0x05, 0xFB, 0x07, 0xFF};
  uint32_t raw = 0;
  int32_t scaled = 0;
  EXPECT_EQ(GetUsageValue(collection, ReportType::Input, 0x01, 0x30, report, raw),
            HidStatus::Success);
  EXPECT_EQ(raw, 0xFBu);
  EXPECT_EQ(GetScaledUsageValue(collection, ReportType::Input, 0x01, 0x30, report, scaled),
            HidStatus::Success);
  EXPECT_EQ(scaled, -5);
  EXPECT_EQ(GetScaledUsageValue(collection, ReportType::Input, 0x01, 0x38, report, scaled),
            HidStatus::Success);
  EXPECT_EQ(scaled, -1);
  EXPECT_EQ(GetUsageValue(collection, ReportType::Input, 0x01, 0x33, report, raw),
            HidStatus::UsageNotFound);
  uint16_t usages[8];
  size_t count = 0;
  EXPECT_EQ(GetUsages(collection, ReportType::Input, 0x09, report, usages, 8, count),
            HidStatus::Success);
  EXPECT_EQ(std::vector<uint16_t>(usages, usages + count), (std::vector<uint16_t>{1, 3}));
}

}  // namespace

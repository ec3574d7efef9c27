#include "device/tables/ModelPackagingText.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

constexpr std::array kTwoModels{
    SupportedModel{0x320F, 0x505B, DEVKIND_KEYBOARD, ModelLink::Cable, 0, 1, kVendorCommands,
                   kConsumerNotices, "", "keyboard"},
    SupportedModel{0x0C76, 0x1630, DEVKIND_HEADSET, ModelLink::Cable, 0, 3, {0, 0x000C, 0x01},
                   kNoCollection, "", "headset"},
};

TEST(ModelPackagingTextTest, UdevLinesInLowerCaseHexOnePerModel) {
  const std::string rule = UdevRuleText(kTwoModels);
  EXPECT_NE(rule.find("SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"0c76\", "
                      "ATTRS{idProduct}==\"1630\", TAG+=\"uaccess\"\n"),
            std::string::npos);
  EXPECT_EQ(rule.find("0C76"), std::string::npos);
}

TEST(ModelPackagingTextTest, MetainfoMarkerLineBecomesTheModaliasesAtItsIndent) {
  struct Case {
    const char* name;
    const char* in;
    const char* out;
  } const cases[] = {
      {"indented marker",
       "<provides>\n  <binary>tq580</binary>\n    @MODALIASES@\n</provides>\n",
       "<provides>\n  <binary>tq580</binary>\n"
       "    <modalias>usb:v320Fp505B*</modalias>\n"
       "    <modalias>usb:v0C76p1630*</modalias>\n</provides>\n"},
      {"marker on the first line without a line end", "@MODALIASES@",
       "<modalias>usb:v320Fp505B*</modalias>\n<modalias>usb:v0C76p1630*</modalias>\n"},
      {"no marker: nothing to write", "<provides/>\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FillMetainfo(c.in, kTwoModels), c.out);
  }
}

}  // namespace

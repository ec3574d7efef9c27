#include "device/keys/MacroImage.h"

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"
#include "tests/support/TraceCapture.h"

namespace {

Json::Value Action(const char* action, Json::Value type, Json::Value button, Json::Value delay) {
  Json::Value value(Json::objectValue);
  value["Action"] = action;
  value["Type"] = type;
  value["Button"] = button;
  value["Delay"] = delay;
  return value;
}

std::vector<uint8_t> EventBytes(const Json::Value& action) {
  std::vector<uint8_t> bytes(4, 0xEE);
  EXPECT_TRUE(MacroEventFromJson(action, bytes.data()));
  return bytes;
}

TEST(MacroImageTest, ActionsBecomeFourDeviceBytes) {
  struct Case {
    const char* name;
    Json::Value action;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"press", Action("down", 1, 4, "100"), {0x64, 0x00, 0x81, 0x04}},
      {"release", Action("up", 1, 4, "100"), {0x64, 0x00, 0x01, 0x04}},
      {"press only in exact letters", Action("DOWN", 1, 4, "100"), {0x64, 0x00, 0x01, 0x04}},
      {"number delay", Action("up", 2, 0x1E, 300), {0x2C, 0x01, 0x02, 0x1E}},
      {"blanks, sign and trailing letters", Action("up", 0, 0, " +12ms"), {12, 0, 0, 0}},
      {"no digits", Action("up", 0, 0, "soon"), {0, 0, 0, 0}},
      {"largest delay", Action("up", 0, 0, "65535"), {0xFF, 0xFF, 0, 0}},
      {"delay above 65535 clamps", Action("up", 0, 0, "70000"), {0xFF, 0xFF, 0, 0}},
      {"huge delay clamps", Action("up", 0, 0, "99999999999999999999"), {0xFF, 0xFF, 0, 0}},
      {"negative delay clamps", Action("up", 0, 0, "-5"), {0xFF, 0xFF, 0, 0}},
      {"negative number clamps", Action("up", 0, 0, -5), {0xFF, 0xFF, 0, 0}},
      {"type and button keep their low byte",
       Action("down", 0x105, 0x1FF, "0"),
       {0, 0, 0x85, 0xFF}},
      {"wrong types read as zero",
       Action("down", "x", Json::Value(Json::arrayValue), true),
       {0, 0, 0x80, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(EventBytes(c.action), c.bytes) << c.name;
  EXPECT_EQ(EventBytes(Json::Value("not an object")), (std::vector<uint8_t>{0, 0, 0, 0}));

  testsupport::TraceCapture trace;
  EventBytes(Action("up", 0, 0, "70000"));
  EXPECT_TRUE(trace.Contains("sent as 65535"));
}

MacroRecord Events(size_t count, uint8_t first = 1) {
  MacroRecord record(count);
  for (size_t i = 0; i < count; ++i) {
    record[i] = {{static_cast<uint8_t>(first + i), 0}, 0x81, static_cast<uint8_t>(4 + i)};
  }
  return record;
}

TEST(MacroImageTest, OneMacroOfThreeEventsIs34Bytes) {
  const auto image = BuildDownloadImage({Events(3)});
  ASSERT_TRUE(image);
  const std::vector<uint8_t> expected = {
      0xAA, 0x55, 0x22, 0x00, 0x01, 0x00, 0,    0, 0, 0, 0,    0, 0, 0, 0, 0,  // header
      0x12, 0x00,                                                              // offset of record 0
      0x03, 0x00, 0x00, 0x00,                                                  // three events
      1,    0,    0x81, 4,    2,    0,    0x81, 5, 3, 0, 0x81, 6};
  EXPECT_EQ(*image, expected);
}

TEST(MacroImageTest, OffsetsFollowTheRecordsAndEmptyRecordsStay) {
  const auto image = BuildDownloadImage({Events(2), {}, Events(1), {}});
  ASSERT_TRUE(image);
  // 16 + 6 × 4 + 4 × 3 = 52; records start at 24.
  ASSERT_EQ(image->size(), 52u);
  EXPECT_EQ((*image)[2], 52);
  EXPECT_EQ((*image)[4], 4);
  const uint8_t offsets[] = {24, 36, 40, 48};
  for (int i = 0; i < 4; ++i) EXPECT_EQ((*image)[16 + 2 * i], offsets[i]) << i;
  EXPECT_EQ((*image)[36], 0);  // the empty record's count
  EXPECT_EQ((*image)[40], 1);
}

TEST(MacroImageTest, ImagesPastTheSixteenBitFieldsAreRefused) {
  testsupport::TraceCapture trace;
  // 16 + 6 + 4 × 16379 = 65538.
  EXPECT_FALSE(BuildDownloadImage({Events(16379)}));
  EXPECT_TRUE(trace.Contains("refused"));
  // 16 + 6 + 4 × 16378 = 65534 still fits.
  const auto largest = BuildDownloadImage({Events(16378)});
  ASSERT_TRUE(largest);
  EXPECT_EQ((*largest)[2], 0xFE);
  EXPECT_EQ((*largest)[3], 0xFF);
  EXPECT_EQ(DownloadImageSize({Events(70000)}), 16u + 6u + 280000u);
}

TEST(MacroImageTest, RecordsAreReadOnceFromTheFolderAndNeverOutsideIt) {
  testsupport::TempFolder folder;
  folder.WriteFile("a.mac",
                   R"({"Events": [{"Action": "down", "Type": 1, "Button": 4, "Delay": "100"},
                                             {"Action": "up", "Type": 1, "Button": 4, "Delay": "7"}]})");
  folder.WriteFile("b.mac", R"({"Events": "none"})");
  folder.WriteFile("secret.mac", R"({"Events": [{"Action": "down"}]})");
  Json::Value config;
  for (const char* guid : {"a", "b", "missing", "../secret", "sub/a", "sub\\a", ""}) {
    Json::Value item;
    item["Guid"] = guid;
    config["MacroInfo"].append(item);
  }
  config["MacroInfo"].append(5);  // an item of the wrong type

  folder.WriteFile("macro.config", config.toStyledString());
  const std::vector<MacroIndexEntry> index = ReadMacroIndex(folder.str());
  ASSERT_EQ(index.size(), 8u);
  testsupport::TraceCapture trace;
  const auto records = ReadMacroRecords(folder.str(), index, {0, 1, 2, 3, 4, 5, 6, 7, 9});
  ASSERT_EQ(records.size(), 9u);
  ASSERT_EQ(records[0].size(), 2u);
  EXPECT_EQ(records[0][0].type, 0x81);
  EXPECT_EQ(records[0][1].delay[0], 7);
  for (size_t i = 1; i < records.size(); ++i) EXPECT_TRUE(records[i].empty()) << i;
  EXPECT_EQ(trace.Count("is not a file name"), 3u);

  folder.WriteFile("ShootData_2.Shoot", R"({"Events": [{"Action": "up", "Delay": "5"}]})");
  const auto shoot = ReadShootRecords(folder.str());
  ASSERT_TRUE(shoot);
  ASSERT_EQ(shoot->size(), 4u);
  EXPECT_EQ((*shoot)[2].size(), 1u);
  EXPECT_TRUE((*shoot)[0].empty() && (*shoot)[1].empty() && (*shoot)[3].empty());
}

}  // namespace

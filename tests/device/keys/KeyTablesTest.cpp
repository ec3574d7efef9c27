#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "device/keys/KeyKindRow.h"
#include "device/keys/KeyNameTables.h"
#include "device/keys/KeyPositionMap.h"
#include "device/keys/KeyboardKeyPositionTable.h"
#include "device/keys/KeyboardKeyTable.h"
#include "device/keys/MacroWalk.h"
#include "device/keys/SelectionKeyTables.h"
#include "storage/JsonAccess.h"
#include "storage/JsonFileHelper.h"

namespace {

std::string SourceFile(const std::string& relative) {
  const char* root = std::getenv("TQ580_SOURCE_DIR");
  return std::string(root != nullptr ? root : ".") + "/" + relative;
}

std::string Escaped(const std::string& id) {
  std::string out;
  for (char c : id) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

// Every language id the tables name is a text of the skin's language files.
TEST(KeyTablesTest, EveryNameIsALanguageText) {
  std::ifstream file(SourceFile("skin/lan_en.xml"));
  std::stringstream content;
  content << file.rdbuf();
  const std::string language = content.str();
  ASSERT_FALSE(language.empty());
  auto check = [&](const auto& names) {
    for (const char* id : names) {
      EXPECT_NE(language.find("id=\"" + Escaped(id) + "\""), std::string::npos) << id;
    }
  };
  check(KeyboardKeyNames);
  check(MouseKeyNames);
  check(DpiKeyNames);
  check(SystemKeyNames);
  check(MediaKeyNames);
  check(CtrlShortcutKeyNames);
  check(GunKeyNames);
  check(SwingDirectionNames);
  check(WheelDirectionNames);
  check(MouseFunctionNames);
}

// The consumer rows of the keyboard table and the media table name the same usages.
TEST(KeyTablesTest, KeyboardConsumerRowsAreMediaRows) {
  int consumerRows = 0;
  for (size_t i = 0; i < KeyboardKeyTable.size(); ++i) {
    if (KeyboardKeyTable[i].group != 0x30) continue;
    ++consumerRows;
    bool found = false;
    for (const KeyCodeEntry& media : MediaKeyTable) {
      found = found || KeyCodeEntry::Equals(media, KeyboardKeyTable[i]);
    }
    EXPECT_TRUE(found) << KeyboardKeyNames[i];
  }
  EXPECT_EQ(consumerRows, 18);
}

// The profile templates' "KeyList" holds each key's built-in assignment, as
// current and default, one per key the writers send.
TEST(KeyTablesTest, TemplateKeyListsHoldTheBuiltInAssignments) {
  struct Case {
    const char* file;
    const KeyKindRow& row;
    size_t keys;
  };
  for (const Case& c : {Case{"DefaultData/keyboard.Json", KeyboardKeyRow, 126},
                        Case{"DefaultData/mouse.Json", MouseKeyRow, 11}}) {
    const Json::Value document = JsonFileHelper::ReadJsonFile(SourceFile(c.file));
    const Json::Value& list = JsonMember(JsonItem(JsonMember(document, "Device"), 0), "KeyList");
    ASSERT_EQ(list.size(), c.keys) << c.file;
    for (size_t i = 0; i < c.keys; ++i) {
      const KeyAssignment& own = c.row.defaults[i];
      const int packed = own.group << 16 | own.value << 8 | own.code;
      const Json::Value& item = JsonItem(list, static_cast<int64_t>(i));
      EXPECT_EQ(JsonInt(item, "Assignment"), packed) << c.file << " key " << i;
      EXPECT_EQ(JsonInt(item, "DefaultAssignment"), packed) << c.file << " key " << i;
    }
  }
}

std::vector<uint8_t> TableOf(std::initializer_list<KeyAssignment> rows) {
  std::vector<uint8_t> bytes;
  for (const KeyAssignment& row : rows) bytes.insert(bytes.end(), {row.group, row.value, row.code});
  bytes.resize(512, 0);
  return bytes;
}

TEST(KeyPositionMapTest, LowestMatchingPositionWinsAndSharedDefaultsSharePositions) {
  // Keyboard: key 0 (Esc) at position 2 and again at 4; keys 18-20, 104 and
  // 126-169 (all 20.00.00) share position 1; FN at position 3.
  const auto table =
      TableOf({{0x20, 0, 0x3A}, {0x20, 0, 0}, {0x20, 0, 0x29}, {0xA0, 1, 0}, {0x20, 0, 0x29}});
  const KeyPositionMap keyboard = BuildKeyPositionMap(KeyboardKeyRow, table, 5);
  ASSERT_EQ(keyboard.size(), 170u);
  EXPECT_EQ(keyboard[0], 2);
  EXPECT_EQ(keyboard[1], 0);
  for (int key : {18, 19, 20, 104, 126, 169}) EXPECT_EQ(keyboard[key], 1) << key;
  EXPECT_EQ(keyboard[110], 3);
  EXPECT_EQ(keyboard[2], 255);
  EXPECT_FALSE(HasPosition(keyboard, 2, 5));
  EXPECT_FALSE(HasPosition(keyboard, 170, 5));

  // A position at or beyond the key count is not searched.
  EXPECT_EQ(BuildKeyPositionMap(KeyboardKeyRow, table, 2)[0], 255);

  // Mouse: at least its 11 keys, none = 170; the defaults in any order.
  const auto mouseTable =
      TableOf({{0x13, 3, 0}, {0x10, 0x02, 0}, {0x10, 0x01, 0}, {0x14, 0x78, 2}});
  const KeyPositionMap mouse = BuildKeyPositionMap(MouseKeyRow, mouseTable, 4);
  const KeyPositionMap expected = {2, 1, 170, 170, 170, 170, 170, 0, 170, 170, 3};
  EXPECT_EQ(mouse, expected);
  EXPECT_EQ(BuildKeyPositionMap(MouseKeyRow, mouseTable, 14).size(), 14u);
}

TEST(KeyPositionMapTest, KeyCountBeyondTheTableSearchesOnlyItsBytes) {
  std::vector<uint8_t> shortTable = {0x20, 0, 0x29, 0x20, 0};
  const KeyPositionMap map = BuildKeyPositionMap(KeyboardKeyRow, shortTable, 200);
  EXPECT_EQ(map[0], 0);
  EXPECT_EQ(map[18], 255);  // 20.00.00 would start at byte 3 but lacks its third byte
}

KeyListEntry Key(uint8_t group, uint8_t value, uint8_t code,
                 KeyCodeEntry defaults = {0, 0x20, 0, 0x04}) {
  return {{0, group, value, code}, defaults};
}

TEST(MacroWalkTest, MacrosAreNumberedByFirstUseOfKeysWithAPosition) {
  std::vector<uint8_t> table(512, 0);
  // Positions: key i at position i for keys 0-125 (each its own triple).
  for (int i = 0; i < 126; ++i) {
    table[3 * i] = KeyboardKeyPositionTable[i].group;
    table[3 * i + 1] = KeyboardKeyPositionTable[i].value;
    table[3 * i + 2] = KeyboardKeyPositionTable[i].code;
  }
  const KeyPositionMap positions = BuildKeyPositionMap(KeyboardKeyRow, table, 126);
  std::vector<KeyListEntry> keys(170, Key(0x20, 0, 0x04));
  keys[3] = Key(0x70, 5, 1);
  keys[40] = Key(0x71, 2, 9);
  keys[60] = Key(0x70, 5, 0);   // same macro: same number
  keys[70] = Key(0x70, 7, 0);   // macro 7 of 6 is gone: default half
  keys[130] = Key(0x70, 4, 0);  // keys 126-169 are never walked
  keys[1] = Key(0x70, 3, 0);
  table[3 * 1] = 0;  // key 1 loses its position
  const KeyPositionMap withoutKey1 = BuildKeyPositionMap(KeyboardKeyRow, table, 126);

  EXPECT_EQ(MacroListOf(keys, KeyboardKeyRow, withoutKey1, 126, 6), (std::vector<int>{5, 2}));
  std::vector<KeyListEntry> numbered = keys;
  EXPECT_EQ(NumberMacroKeys(numbered, KeyboardKeyRow, withoutKey1, 126, 6),
            (std::vector<int>{5, 2}));
  EXPECT_EQ(numbered[3].current.value, 0);
  EXPECT_EQ(numbered[40].current.value, 1);
  EXPECT_EQ(numbered[40].current.code, 9);
  EXPECT_EQ(numbered[60].current.value, 0);
  EXPECT_TRUE(KeyCodeEntry::Equals(numbered[70].current, keys[70].defaults));
  EXPECT_EQ(numbered[130].current.value, 4);
  EXPECT_EQ(numbered[1].current.value, 3);

  // A short list stops the walk; the mouse walks every key of its map.
  std::vector<KeyListEntry> shortList(keys.begin(), keys.begin() + 10);
  EXPECT_EQ(MacroListOf(shortList, KeyboardKeyRow, positions, 126, 6), (std::vector<int>{3, 5}));
  EXPECT_TRUE(MacroListOf(keys, KeyboardKeyRow, positions, 126, 0).empty());
}

TEST(MacroWalkTest, MacroCountReadsOnlyAnArray) {
  Json::Value config;
  EXPECT_EQ(MacroCount(config), 0);
  config["MacroInfo"] = "three";
  EXPECT_EQ(MacroCount(config), 0);
  config["MacroInfo"] = Json::Value(Json::arrayValue);
  config["MacroInfo"].append(1);
  config["MacroInfo"].append(2);
  EXPECT_EQ(MacroCount(config), 2);
}

}  // namespace

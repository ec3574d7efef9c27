#include "device/keyboard/KeyButtonMarks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Twenty-five keys on their defaults; code high bytes differ from the low.
std::vector<KeyListEntry> Keys() {
  std::vector<KeyListEntry> keys(25);
  for (uint16_t i = 0; i < keys.size(); ++i) {
    keys[i].current = keys[i].defaults = {i, 0x20, 0, static_cast<uint16_t>(4 + i)};
  }
  return keys;
}

// Marks of every button of a page with `buttons` buttons after selecting `key`.
std::vector<KeyMarks> Select(std::vector<KeyMarks> marks, size_t key,
                             const std::vector<KeyListEntry>& list) {
  for (size_t j = 0; j < marks.size(); ++j) marks[j] = MarksAfterSelect(marks[j], j, key, list);
  return marks;
}

constexpr KeyMarks kPlain{1, 1, 0};
constexpr KeyMarks kEditing{1, 0, 1};

TEST(KeyButtonMarks, SelectingAndEditing) {
  struct Case {
    const char* name;
    bool edit10;  // key 10 reassigned between the two selections
    KeyMarks key10, key20;
  } cases[] = {
      {"select 10 then 20 unedited", false, kPlain, kEditing},
      {"edit 10 then select 20", true, kEditing, kEditing},
  };
  for (const Case& c : cases) {
    std::vector<KeyListEntry> list = Keys();
    std::vector<KeyMarks> marks = Select(std::vector<KeyMarks>(30), 10, list);
    EXPECT_EQ(marks[10], kEditing) << c.name;
    if (c.edit10) list[10].current = {10, 0x20, 0, 0x05};
    marks = Select(marks, 20, list);
    EXPECT_EQ(marks[10], c.key10) << c.name;
    EXPECT_EQ(marks[20], c.key20) << c.name;
    EXPECT_EQ(marks[0], kPlain) << c.name;
    EXPECT_EQ(marks[27], kPlain) << c.name;  // beyond the list
    if (!c.edit10) continue;
    for (size_t j = 0; j < marks.size(); ++j) marks[j] = MarksAfterDownload(j, list);
    EXPECT_EQ(marks[10], (KeyMarks{0, 1, 0})) << c.name;
    EXPECT_EQ(marks[20], kPlain) << c.name;
  }
}

TEST(KeyButtonMarks, ReselectedKeyBackAtDefault) {
  struct Case {
    const char* name;
    uint16_t code;  // key 10's current code after the edit
    KeyMarks want;
  } cases[] = {
      {"back at its default", 14, kPlain},
      {"same low byte, other high byte", 0x010E, kEditing},
      {"still reassigned", 0x33, kEditing},
  };
  for (const Case& c : cases) {
    std::vector<KeyListEntry> list = Keys();
    std::vector<KeyMarks> marks = Select(std::vector<KeyMarks>(25), 10, list);
    list[10].current.code = c.code;
    marks = Select(marks, 10, list);
    EXPECT_EQ(marks[10], c.want) << c.name;
  }
}

TEST(KeyButtonMarks, SecondLayerUsesTheKeySetFlag) {
  std::vector<KeyListEntry> list = Keys();
  KeyMarks marks = MarksAfterSecondLayerSelect({}, 3, 3, list);
  EXPECT_EQ(marks, (KeyMarks{0, 1, 1}));
  list[3].current.code = 0x0107;  // high byte differs: not compared here
  EXPECT_EQ(MarksAfterSecondLayerSelect(marks, 3, 3, list), kPlain);
  EXPECT_EQ(MarksAfterSecondLayerSelect(marks, 40, 3, list), kPlain);
}

}  // namespace

// The keyboard page's key assignments: list operations, the save sequence on
// the simulator, the tooltips and the reset of keys whose macro is gone.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "dui/core/CPaintManagerUI.h"
#include "dui/core/CResourceManager.h"
#include "storage/JsonAccess.h"
#include "tests/device/keyboard/KeyboardPageSupport.h"
#include "tests/device/keys/MacroFiles.h"
#include "tests/support/TraceCapture.h"

namespace {

using DuiLib::CResourceManager;
using keyboardtest::KeyboardPageTest;
using keystest::MacFile;
using keystest::MacroConfig;

class KeyboardKeysTest : public KeyboardPageTest {
 public:
  void SetUp() override {
    KeyboardPageTest::SetUp();
    const std::string skin = std::string(std::getenv("TQ580_SOURCE_DIR")) + "/skin/";
    DuiLib::CPaintManagerUI::SetResourcePath(skin.c_str());
    ASSERT_TRUE(CResourceManager::GetInstance()->LoadLanguage("lan_en.xml"));
  }
  void TearDown() override {
    CResourceManager::GetInstance()->ResetTextMap();
    KeyboardPageTest::TearDown();
  }

  // The user's macro.config and its .mac files of three events each.
  void WriteMacros(int macros) {
    const std::string folder = home_.str() + "TQ580/keyboard/";
    std::ofstream(folder + "macro.config") << MacroConfig(macros);
    for (int i = 0; i < macros; ++i) std::ofstream(folder + "m" + std::to_string(i) + ".mac") << MacFile(3);
  }
  void Assign(std::vector<KeyListEntry>& keys, size_t key, uint8_t group, uint8_t value,
              uint16_t code = 0) {
    keys.at(key).current = {static_cast<uint16_t>(key), group, value, code};
  }
  std::string Tip(int key) { return page->Key(key)->GetUserToolText().str(); }
  std::string Title(int key) { return page->Key(key)->GetUserToolTitle().str(); }
};

TEST_F(KeyboardKeysTest, TooltipsNameEachAssignmentAndFollowTheLanguage) {
  WriteMacros(3);
  page->LoadProfile();
  std::vector<KeyListEntry> keys = page->GetKeyAssignments();
  ASSERT_EQ(keys.size(), 126u);
  Assign(keys, 1, 0x70, 2);            // F1: the third macro
  Assign(keys, 2, 0x70, 3);            // F2: a macro that is not there
  Assign(keys, 3, 0x30, 0xE9);         // F3: volume up
  Assign(keys, 4, 0x20, 0x01, 0x04);   // F4: LCtrl + A
  page->SetKeyAssignments(keys);
  page->Key(2)->SetUserToolText("before");
  page->RefreshPage();

  EXPECT_EQ(Title(0), "Esc");
  EXPECT_EQ(Tip(0), "Esc: Esc");
  EXPECT_EQ(page->Key(0)->GetSetImageHidden(), 1);  // its own name: not reassigned
  EXPECT_EQ(Tip(1), "F1: macro 2");
  EXPECT_EQ(page->Key(1)->GetSetImageHidden(), 0);
  EXPECT_EQ(Tip(2), "before");  // no text: the key keeps what it showed
  EXPECT_EQ(Tip(3), "F3: " + CResourceManager::GetInstance()->GetText("media_vol_add").str());
  EXPECT_EQ(Tip(4), "F4: LCtrl+A");
  EXPECT_EQ(Tip(126), "");  // a button beyond the list

  // After a language change a second call re-labels every key of the list.
  ASSERT_TRUE(CResourceManager::GetInstance()->LoadLanguage("lan_cn.xml"));
  page->ShowKeyAssignments();
  const std::string cnSet = CResourceManager::GetInstance()->GetText("Key_Set").str();
  ASSERT_NE(cnSet, ": ");
  EXPECT_EQ(Tip(3), "F3" + cnSet + CResourceManager::GetInstance()->GetText("media_vol_add").str());
  for (int key = 0; key < 126; ++key) {
    if (key == 2 || Title(key).empty()) continue;
    EXPECT_NE(Tip(key).find(cnSet), std::string::npos) << key << " " << Tip(key);
  }
  // The repeat texts follow too.
  auto* label = manager_.FindControl("repeat_delay_time_label1");
  EXPECT_EQ(label->GetText().str().find(
                CResourceManager::GetInstance()->GetText("Repeat_Delay_Time").str()),
            0u);
}

TEST_F(KeyboardKeysTest, KeysOnMissingMacrosGoBackToTheirDefaults) {
  WriteMacros(5);
  page->LoadProfile();
  std::vector<KeyListEntry> keys = page->GetKeyAssignments();
  const KeyListEntry key10 = keys[10];
  Assign(keys, 10, 0x70, 5);  // macro 5 of 5 is gone
  Assign(keys, 20, 0x71, 4);  // macro 4 stays
  page->SetKeyAssignments(keys);
  page->ClearMissingMacroKeys();

  const std::vector<KeyListEntry> after = page->GetKeyAssignments();
  EXPECT_TRUE(KeyCodeEntry::Equals(after[10].current, key10.defaults));
  EXPECT_EQ(after[20].current.group, 0x71);
  EXPECT_EQ(after[20].current.value, 4);
  EXPECT_TRUE(KeyCodeEntry::Equals(page->Profile().GetKeyList()[10].current, key10.defaults));
  EXPECT_EQ(Tip(20), Title(20) + ": macro 4");  // shown again after the change
}

TEST_F(KeyboardKeysTest, ListOperationsChangeOnlyWhatTheyName) {
  page->LoadProfile();
  const std::vector<KeyListEntry> before = page->GetKeyAssignments();
  KeyListEntry entry = before[5];
  entry.current = {5, 0x40, 0x02, 0};

  testsupport::TraceCapture trace;
  page->SelectKey(-1);
  page->SetSelectedKeyAssignment(entry);
  EXPECT_TRUE(trace.Contains("no key selected"));
  page->SelectKey(500);
  page->SetSelectedKeyAssignment(entry);
  std::vector<KeyListEntry> now = page->GetKeyAssignments();
  ASSERT_EQ(now.size(), before.size());
  for (size_t i = 0; i < now.size(); ++i) {
    EXPECT_TRUE(KeyCodeEntry::Equals(now[i].current, before[i].current)) << i;
  }

  page->SelectKey(5);
  page->SetSelectedKeyAssignment(entry);
  EXPECT_TRUE(KeyCodeEntry::Equals(page->GetKeyAssignments()[5].current, entry.current));
  // Pending: a save of the profile for another setting keeps the stored key.
  page->SaveProfile();
  const KeyCodeEntry& stored = before[5].current;
  EXPECT_EQ(JsonInt(SavedEntry()["KeyList"][5], "Assignment"),
            stored.group << 16 | stored.value << 8 | (stored.code & 0xFF));
  page->SetKeyAssignments(page->GetKeyAssignments());
  page->SaveProfile();
  const Json::Value saved = SavedEntry()["KeyList"];
  for (Json::ArrayIndex i = 0; i < saved.size(); ++i) {
    const KeyCodeEntry& d = before[i].defaults;
    EXPECT_EQ(JsonInt(saved[i], "DefaultAssignment"), d.group << 16 | d.value << 8 | (d.code & 0xFF))
        << i;
    const KeyCodeEntry& c = i == 5 ? entry.current : before[i].current;
    EXPECT_EQ(JsonInt(saved[i], "Assignment"), c.group << 16 | c.value << 8 | (c.code & 0xFF))
        << i;
  }
}

// The key panel's save sequence: the macro list, its image, the key table.
TEST_F(KeyboardKeysTest, SaveSequenceSendsMacrosInTheTableOrder) {
  Open(1);
  WriteMacros(6);
  page->OnDeviceConnected();
  page->Thread().StopLightThread();
  std::vector<KeyListEntry> keys = page->GetKeyAssignments();
  Assign(keys, 3, 0x70, 5);
  Assign(keys, 40, 0x70, 2);
  Assign(keys, 60, 0x71, 5, 3);
  page->SetKeyAssignments(keys);

  const std::vector<int> macros = page->GetMacroList();
  EXPECT_EQ(macros, (std::vector<int>{5, 2}));
  EXPECT_EQ(page->WriteMacros(macros), 0);
  EXPECT_EQ(page->WriteStoredKeyTable(0), 1);

  const std::vector<uint8_t> table = keyboard_->ActiveKeyTable();
  auto at = [&](int key) {
    const size_t p = static_cast<size_t>(page->PositionMap().at(key)) * 3;
    return std::vector<uint8_t>(table.begin() + static_cast<long>(p),
                                table.begin() + static_cast<long>(p + 3));
  };
  EXPECT_EQ(at(3), (std::vector<uint8_t>{0x70, 0, 0}));
  EXPECT_EQ(at(40), (std::vector<uint8_t>{0x70, 1, 0}));
  EXPECT_EQ(at(60), (std::vector<uint8_t>{0x71, 0, 3}));
  EXPECT_TRUE(keyboard_->MacroImage().complete);
  EXPECT_EQ(keyboard_->MacroImage().records.size(), 2u);
  // The list keeps the macro indexes; a closed transport sends nothing.
  EXPECT_EQ(page->GetKeyAssignments()[3].current.value, 5);
  page->commandTransport.SetOpen(0);
  EXPECT_EQ(page->WriteStoredKeyTable(0), 0);
  EXPECT_EQ(page->WriteStoredSecondKeyTable(0), 0);
}

}  // namespace

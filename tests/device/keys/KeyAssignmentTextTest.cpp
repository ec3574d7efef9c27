#include "device/keys/KeyAssignmentText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using DuiLib::CDuiString;

// Language texts as "[id]", so a result shows which ids it was made of.
CDuiString Bracketed(std::string_view id) { return CDuiString("[" + std::string(id) + "]"); }

const std::vector<CDuiString> kThreeMacros = {"Reload", "Build", "Rush"};
const std::vector<CDuiString> kTwoMacros = {"Reload", "Build"};
constexpr const char* kNone = "(no text)";
constexpr const char* kClosed = "关闭";

std::string Show(const KeyCodeEntry& entry, KeyTextDevice device,
                 const std::vector<CDuiString>& macros = kThreeMacros) {
  auto text = KeyAssignmentText(entry, device, macros, Bracketed);
  return text ? text->str() : kNone;
}

TEST(KeyAssignmentTextTest, EveryGroupOnBothDevices) {
  struct Case {
    const char* name;
    KeyCodeEntry entry;
    std::string keyboard;
    std::string mouse;
  };
  const Case cases[] = {
      {"modifier with a key",
       {0, 0x20, 0x01, 0x04},
       "[keyboard_key_LCtrl]+[keyboard_key_A]",
       "[keyboard_key_LCtrl]+[keyboard_key_A]"},
      {"Ctrl shortcut",
       {0, 0x20, 0x10, 0x12},
       "[custem_open]",
       "[keyboard_key_RCtrl]+[keyboard_key_O]"},
      {"right Ctrl with a key without shortcut",
       {0, 0x20, 0x10, 0x05},
       "[keyboard_key_B]",
       "[keyboard_key_RCtrl]+[keyboard_key_B]"},
      {"plain key", {0, 0x20, 0x00, 0x04}, "[keyboard_key_A]", "[keyboard_key_A]"},
      {"modifier alone", {0, 0x20, 0x01, 0x00}, "[keyboard_key_LCtrl]", "[keyboard_key_LCtrl]"},
      {"keyboard nothing", {0, 0x20, 0x00, 0x00}, "[com_key_nothing]", "[com_key_nothing]"},
      {"default group nothing", {0, 0x00, 0x00, 0x00}, "[com_key_nothing]", "[com_key_nothing]"},
      {"default group key", {0, 0x00, 0x00, 0x29}, "[keyboard_key_Esc]", "[keyboard_key_Esc]"},
      {"default group with modifier collects nothing", {0, 0x00, 0x01, 0x04}, kNone, kNone},
      {"only the code's low byte counts",
       {0, 0x20, 0x00, 0x1504},
       "[keyboard_key_A]",
       "[keyboard_key_A]"},
      {"mouse left", {0, 0x10, 0x01, 0}, "[mouse_key_left]", "[mouse_key_left]"},
      {"mouse forward whatever the code",
       {0, 0x10, 0x10, 7},
       "[mouse_key_forward]",
       "[mouse_key_forward]"},
      {"mouse unknown button", {0, 0x10, 0x20, 0}, kNone, kNone},
      {"swing right", {0, 0x11, 0x33, 0x85}, "[mouse_key_right_Swing]", "[mouse_key_right_Swing]"},
      {"swing left", {0, 0x11, 0x33, 0x05}, "[mouse_key_left_Swing]", "[mouse_key_left_Swing]"},
      {"wheel up", {0, 0x12, 0x00, 0x05}, "[mouse_key_up_Swing]", "[mouse_key_up_Swing]"},
      {"wheel down", {0, 0x12, 0x00, 0xFB}, "[mouse_key_down_Swing]", "[mouse_key_down_Swing]"},
      {"DPI cycle", {0, 0x13, 3, 0}, "[mouse_key_DPI_loop]", "[mouse_key_DPI_loop]"},
      {"DPI unknown", {0, 0x13, 4, 0}, kNone, kNone},
      {"fire key", {0, 0x14, 0x78, 2}, "[mouse_key_fire_key]", "[mouse_key_fire_key]"},
      {"DPI shift", {0, 0x16, 0x90, 1}, "[mouse_key_DPI_shift]", "[mouse_key_DPI_shift]"},
      {"numbered shortcut", {0, 0x22, 0, 8}, "[custem_select_all]", "[custem_select_all]"},
      {"numbered shortcut beyond 8", {0, 0x22, 0, 9}, kNone, kNone},
      {"show window", {0, 0x23, 0, 0}, "[show_window]", "[show_window]"},
      {"show window with a value", {0, 0x23, 1, 0}, kNone, kNone},
      {"volume up", {0, 0x30, 0xE9, 0x00}, "[media_vol_add]", "[media_vol_add]"},
      {"browser home", {0, 0x30, 0x23, 0x02}, "[web_text]", "[web_text]"},
      {"unknown usage", {0, 0x30, 0x01, 0x01}, kNone, kNone},
      {"sleep", {0, 0x40, 0x02, 0}, "[system_sleep]", "[system_sleep]"},
      {"sleep with a code", {0, 0x40, 0x02, 1}, kNone, kNone},
      {"third macro", {0, 0x70, 2, 0}, "Rush", "Rush"},
      {"repeated macro", {0, 0x71, 0, 5}, "Reload", "Reload"},
      {"macro beyond the list", {0, 0x70, 3, 0}, kNone, kNone},
      {"recoil pattern", {0, 0x72, 1, 0}, kClosed, "[gun_2_txt]"},
      {"recoil pattern beyond 3", {0, 0x72, 4, 0}, kClosed, kNone},
      {"GM", {0, 0xA0, 0x1B, 0x00}, "[keyboard_key_GM]", "[keyboard_key_GM]"},
      {"function none", {0, 0xA0, 0x00, 0x07}, "[com_key_nothing]", "[com_key_nothing]"},
      {"smart key", {0, 0xA0, 0x02, 0x03}, "[mouse_key_smart_key]", "[mouse_key_smart_key]"},
      {"unknown function", {0, 0xA0, 0x24, 0x00}, kNone, kNone},
      {"M3", {0, 0xD0, 0xA2, 3}, "[keyboard_key_M3]", kClosed},
      {"unknown M key", {0, 0xD0, 0xA2, 6}, kNone, kClosed},
      {"group without a rule", {0, 0x99, 1, 2}, kClosed, kClosed},
      {"mouse move", {0, 0x15, 0, 0}, kNone, kNone},
      {"panel's shortcut mark", {0, 0xB0, 0, 0}, kNone, kNone},
      {"group 0xC0", {0, 0xC0, 0, 0}, kNone, kNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Show(c.entry, KeyTextDevice::Keyboard), c.keyboard) << c.name;
    EXPECT_EQ(Show(c.entry, KeyTextDevice::Mouse), c.mouse) << c.name;
  }
  EXPECT_EQ(Show({0, 0x70, 2, 0}, KeyTextDevice::Keyboard, kTwoMacros), kNone);
}

// Several modifier bits name every modifier in table order; a key without a
// name alone gives no text instead of every key's name.
TEST(KeyAssignmentTextTest, MultiModifierAssignmentsNameEachModifier) {
  struct Case {
    const char* name;
    KeyCodeEntry entry;
    std::string text;
  };
  const Case cases[] = {
      {"Ctrl and Shift alone", {0, 0x20, 0x03, 0x00}, "[keyboard_key_LCtrl]+[keyboard_key_LShift]"},
      {"Ctrl, Alt and a key",
       {0, 0x20, 0x05, 0x04},
       "[keyboard_key_LCtrl]+[keyboard_key_LAlt]+[keyboard_key_A]"},
      {"right Ctrl and right Win with a key",
       {0, 0x20, 0x90, 0x29},
       "[keyboard_key_RCtrl]+[keyboard_key_RWin]+[keyboard_key_Esc]"},
      {"unknown usage alone", {0, 0x20, 0x00, 0xF0}, kNone},
      {"modifier with an unknown usage", {0, 0x20, 0x02, 0xF0}, "[keyboard_key_LShift]"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Show(c.entry, KeyTextDevice::Keyboard), c.text) << c.name;
    EXPECT_EQ(Show(c.entry, KeyTextDevice::Mouse), c.text) << c.name;
  }
}

TEST(KeyAssignmentTextTest, TooltipNamesTheKeyAndMarksAReassignment) {
  struct Case {
    const char* name;
    int key;
    CDuiString text;
    std::string title;
    std::string tip;
    int keySet;
  };
  const Case cases[] = {
      {"own name", 64, "[keyboard_key_A]", "[keyboard_key_A]",
       "[keyboard_key_A][Key_Set][keyboard_key_A]", 1},
      {"own name in other case", 64, "[KEYBOARD_KEY_A]", "[keyboard_key_A]",
       "[keyboard_key_A][Key_Set][KEYBOARD_KEY_A]", 1},
      {"a macro", 75, "Reload", "[keyboard_key_Enter]", "[keyboard_key_Enter][Key_Set]Reload", 0},
      {"FN", 110, "[keyboard_key_FN]", "[keyboard_key_FN]",
       "[keyboard_key_FN][Key_Set][keyboard_key_FN]", 1},
      {"no named key", 17, "x", "", "[Key_Set]x", 0},
      {"outside the table", 400, "x", "", "[Key_Set]x", 0},
  };
  for (const Case& c : cases) {
    const KeyTooltip tooltip = MakeKeyTooltip(c.key, c.text, Bracketed);
    EXPECT_EQ(tooltip.title.str(), c.title) << c.name;
    EXPECT_EQ(tooltip.text.str(), c.tip) << c.name;
    EXPECT_EQ(tooltip.keySet, c.keySet) << c.name;
  }
}

}  // namespace

// The hook records a capture builds from X key codes and buttons.
#include <gtest/gtest.h>

#include "platform/input/KeyRecord.h"
#include "platform/input/MouseButtonTable.h"

namespace {

using namespace platform::input;

TEST(InputRecordsTest, XButtonsBecomeMouseMessages) {
  struct Case {
    uint32_t button;
    bool press;
    UINT message;  // 0: nothing
    int dataHigh;
  };
  const Case cases[] = {
      {1, true, WM_LBUTTONDOWN, 0},   {1, false, WM_LBUTTONUP, 0},
      {2, true, WM_MBUTTONDOWN, 0},   {2, false, WM_MBUTTONUP, 0},
      {3, true, WM_RBUTTONDOWN, 0},   {3, false, WM_RBUTTONUP, 0},
      {4, true, WM_MOUSEWHEEL, 120},  {4, false, 0, 0},
      {5, true, WM_MOUSEWHEEL, -120}, {5, false, 0, 0},
      {6, true, WM_MOUSEHWHEEL, -120}, {7, true, WM_MOUSEHWHEEL, 120},
      {7, false, 0, 0},
      {8, true, WM_XBUTTONDOWN, XBUTTON1}, {8, false, WM_XBUTTONUP, XBUTTON1},
      {9, true, WM_XBUTTONDOWN, XBUTTON2}, {9, false, WM_XBUTTONUP, XBUTTON2},
      {10, true, 0, 0},               {0, true, 0, 0},
  };
  for (const Case& c : cases) {
    const auto message = TranslateButton(c.button, c.press);
    SCOPED_TRACE(testing::Message() << "button " << c.button << (c.press ? " press" : " release"));
    if (!c.message) {
      EXPECT_FALSE(message.has_value());
      continue;
    }
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->message, c.message);
    EXPECT_EQ(static_cast<int16_t>(HIWORD(message->mouseData)), c.dataHigh);
    EXPECT_EQ(LOWORD(message->mouseData), 0);
  }
}

TEST(InputRecordsTest, KeyMessagesAndFlags) {
  struct Case {
    const char* name;
    uint32_t evdev;
    bool press, alt, ctrl;
    UINT message;
    DWORD flags;
  };
  const Case cases[] = {
      {"A down", KEY_A, true, false, false, WM_KEYDOWN, 0},
      {"A up", KEY_A, false, false, false, WM_KEYUP, LLKHF_UP},
      {"Alt+A down", KEY_A, true, true, false, WM_SYSKEYDOWN, LLKHF_ALTDOWN},
      {"Alt+A up", KEY_A, false, true, false, WM_SYSKEYUP, LLKHF_ALTDOWN | LLKHF_UP},
      {"Ctrl+Alt+A", KEY_A, true, true, true, WM_KEYDOWN, LLKHF_ALTDOWN},
      {"left Alt down", KEY_LEFTALT, true, false, false, WM_SYSKEYDOWN, LLKHF_ALTDOWN},
      {"left Alt up", KEY_LEFTALT, false, true, false, WM_KEYUP, LLKHF_UP},
      {"right Alt down", KEY_RIGHTALT, true, false, false, WM_SYSKEYDOWN,
       LLKHF_ALTDOWN | LLKHF_EXTENDED},
      {"keypad Enter up", KEY_KPENTER, false, false, false, WM_KEYUP, LLKHF_UP | LLKHF_EXTENDED},
  };
  for (const Case& c : cases) {
    const CapturedKey key = BuildKeyRecord(c.evdev, c.press, c.alt, c.ctrl, 77);
    EXPECT_EQ(key.message, c.message) << c.name;
    EXPECT_EQ(key.record.flags, c.flags) << c.name;
    EXPECT_EQ(key.record.time, 77u) << c.name;
  }
  EXPECT_EQ(BuildKeyRecord(KEY_CAPSLOCK, true, false, false, 0).record.vkCode, VK_CAPITAL);
  EXPECT_EQ(BuildKeyRecord(KEY_NUMLOCK, true, false, false, 0).record.vkCode, VK_NUMLOCK);
  EXPECT_EQ(BuildKeyRecord(KEY_SCROLLLOCK, true, false, false, 0).record.vkCode, VK_SCROLL);
}

}  // namespace

#pragma once

#include "platform/input/HookRecords.h"
#include "platform/message/WinTypes.h"

// What the keyboard procedure reports each key as (and, for the macro modes,
// what the mouse half reports each button as).
enum HookMode : int {
  HOOK_KEY_SINGLEKEY = 1,
  HOOK_KEY_HITKEY = 2,
  HOOK_KEY_KBMACRO = 4,
  HOOK_KEY_KBMACROPREVIOUS = 8,
  HOOK_KEY_KBMACROLATER = 16,
  HOOK_KEY_KBMACROSINGLE = 32,
  HOOK_MOU_SINGLEKEY = 256,
  HOOK_MOU_HITKEY = 512,
  HOOK_MOU_KBMACRO = 1024,
};

// The input hook: while installed, every key the user presses reaches the
// target window as the hook message of the mode, and is kept from every other
// program (the three lock keys pass); in the macro modes every mouse button
// reaches it too. The state is process-wide and belongs to the UI thread; the
// main window owns one object, whose destruction removes the hook.
class CDeviceHook {
 public:
  CDeviceHook() = default;
  virtual ~CDeviceHook();
  CDeviceHook(const CDeviceHook&) = delete;
  CDeviceHook& operator=(const CDeviceHook&) = delete;

  // Replaces whatever runs with the requested halves. 1 on success; 0 when
  // the keyboard capture cannot start (nothing runs then and the mode and
  // target stay as they were) or off the UI thread.
  int Install(int mode, HWND target, bool keyboardHook, bool libraryHook);
  // Stops both halves: 1 when a keyboard capture was stopped, else 0.
  int Remove();

  // The keyboard procedure (lParam: the KBDLLHOOKSTRUCT of the key): sends the
  // mode's message to the target, then 0 to let a lock key pass and 1 to keep
  // any other key from the system.
  static LRESULT KeyboardProc(int code, WPARAM wParam, LPARAM lParam);
  // The mouse half: sends the macro mode's mouse message; never takes a button.
  static void MouseProc(WPARAM message, MOUSEHOOKSTRUCTEX& record);

  // False when keys and clicks are seen only while a program window is active
  // (a desktop without a global capture).
  static bool IsGlobalCapture();
  static int GetMode();
  static HWND GetTarget();
  static bool IsKeyboardHookOn();
  static bool IsLibraryHookOn();
};

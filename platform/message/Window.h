#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/message/WinTypes.h"

// Windows as handles in one process-wide table. A window here is only what
// messages need: a procedure, a class name, a title and an owner; the skin
// engine binds its drawn windows to these handles. Handles are never reused,
// so IsWindow of a destroyed handle stays false.
//
// Every window belongs to the UI thread (the thread of the Qt application
// object): it must be created and destroyed there, and its procedure always
// runs there.

namespace platform {

// The message procedure. Runs on the UI thread; its result is what
// SendMessage returns.
using WindowProc = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

struct WindowDescription {
  std::string className;
  std::string title;
  // The owning window; owned windows are not top-level.
  HWND owner = nullptr;
  // Message-only: receives messages, is never shown, is not top-level.
  bool messageOnly = false;
};

// Creates a window on the UI thread. Returns null (with a trace line) when
// called on another thread or before the Qt application object exists.
HWND CreateWindowHandle(const WindowDescription& description, WindowProc proc);

std::string GetWindowClass(HWND hwnd);
std::string GetWindowTitle(HWND hwnd);
void SetWindowTitle(HWND hwnd, std::string title);
bool IsMessageOnlyWindow(HWND hwnd);
HWND GetWindowOwner(HWND hwnd);

// The live top-level windows (neither owned nor message-only), oldest first.
std::vector<HWND> TopLevelWindows();

// The program's main window, for code that addresses it without a handle of
// its own (worker threads, messages from other programs). Null until set.
void SetMainWindow(HWND hwnd);
HWND GetMainWindow();

}  // namespace platform

// True from creation until the final message (so also inside WM_DESTROY).
BOOL IsWindow(HWND hwnd);

// Delivers WM_DESTROY, then WM_NCDESTROY (the final message, after which the
// procedure is released). From the start of WM_DESTROY the window takes no
// more messages: posts are dropped, sends return 0 at once, and sends still
// waiting complete with 0. Its timers die with it. UI thread only.
BOOL DestroyWindow(HWND hwnd);

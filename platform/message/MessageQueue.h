#pragma once

#include "platform/message/WinTypes.h"

// Posting and sending window messages. Callable from any thread.
//
// PostMessage queues the message for the UI thread in one FIFO per process and
// returns at once; messages for a window that is destroyed before they are
// dispatched are dropped.
//
// SendMessage on the UI thread calls the procedure directly. From another
// thread it waits until the UI thread has run the procedure and returns its
// result. The UI thread serves sent messages before posted ones, in every loop
// level (the main loop, modal loops, menus) and while it joins a worker thread.
// It returns 0 without calling anything when the window is destroyed or inside
// its WM_DESTROY, and a waiting send completes with 0 when its window is
// destroyed or when the sending worker's stop event is set before its handler
// has started.

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The wide-character names of the same calls; text is UTF-8 throughout.
inline BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return PostMessage(hwnd, msg, wParam, lParam);
}
inline LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return SendMessage(hwnd, msg, wParam, lParam);
}

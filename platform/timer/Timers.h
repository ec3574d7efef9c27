#pragma once

#include <functional>

#include "platform/message/WinTypes.h"

// Timers on the current clock. A timer is periodic until killed; setting an
// existing id again restarts its period. Timers may be set and killed from any
// thread; their expiries run on the UI thread, and at most one expiry of a
// timer waits there at a time (later expiries fold into it). Periods below
// 10 ms are raised to 10 ms.
//
// Window timers post WM_TIMER (wParam the id) to their window and die with it.
// Control timers belong to an opaque owner (a skin control) and call a
// callback; their ids form a space of their own per owner, so they never meet
// window timers of the same number.

using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

// Returns the id (1 when the id is 0), or 0 when the window does not exist. A
// timer procedure is not supported and must be null.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC timerProc = nullptr);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

namespace platform {

using ControlTimerCallback = std::function<void(UINT_PTR id)>;

bool SetControlTimer(const void* owner, UINT_PTR id, UINT elapseMs, ControlTimerCallback onExpiry);
bool KillControlTimer(const void* owner, UINT_PTR id);
// Kills every timer of the owner (for example when the control goes away).
void KillControlTimers(const void* owner);

}  // namespace platform

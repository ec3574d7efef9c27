#pragma once

#include <functional>

#include "platform/message/WinTypes.h"

// Message loops on the UI thread, each a Qt event loop. A quit ends every
// running level from the innermost out: each modal loop so ended returns 0 and
// the main loop returns the quit code.

namespace platform {

// Runs the main loop until PostQuitMessage; returns its exit code.
int MessageLoop();

// Runs a nested loop for a modal window until EndModalLoop for that window,
// the window's destruction, or a quit. Returns the value given to
// EndModalLoop (0 when the window was destroyed without one, or on quit).
LRESULT RunModalLoop(HWND hwnd);

// Ends the innermost modal loop running for the window with this result.
// Returns false when no loop runs for it.
bool EndModalLoop(HWND hwnd, LRESULT result);

// True from PostQuitMessage until the main loop has taken the quit.
bool QuitPending();

// How many loops run now (main and modal); 0 outside every loop.
int LoopDepth();

// True on the UI thread (the thread of the Qt application object).
bool IsUiThread();

// Runs the task on the UI thread, in order with posted messages. Any thread.
void PostUiTask(std::function<void()> task);

// Runs the task on the UI thread when the application object ends, while it
// still exists: what lives as long as the program (windows of its own, timers)
// is released there rather than by a static destructor after it. Tasks run
// once, last registered first. UI thread.
void RunAtApplicationEnd(std::function<void()> task);

// Dispatches what is queued now (sent and posted messages, due timers) and
// returns without waiting; for tests and start-up code outside a loop.
void ProcessPendingMessages();

}  // namespace platform

// Asks every running loop to end (see above). May be called from any thread,
// also before a loop runs: the next loop then ends at once.
void PostQuitMessage(int exitCode);

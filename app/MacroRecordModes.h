#pragma once

// How a macro recording keeps the waits between events.
inline constexpr int kRecordMeasuredWaits = 1;
inline constexpr int kRecordFixedWait = 2;
inline constexpr int kRecordNoWaits = 3;

// Where the recorded events go in the action list (the input hook's modes).
inline constexpr int kHookInsertBefore = 8;
inline constexpr int kHookInsertAfter = 16;
inline constexpr int kHookReplaceAction = 32;

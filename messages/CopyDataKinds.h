#pragma once

#include <cstddef>

#include "platform/message/WinTypes.h"

// WM_COPYDATA kinds (dwData) the main window receives: spectrum frames and
// the capture's notices from music capture, band colours and the work tool's
// report from other programs.
enum CopyDataKind : ULONG_PTR {
  COPYDATA_SPECTRUM = 1,
  COPYDATA_MUSIC_BANDS = 2,
  COPYDATA_CAPTURE_STOPPED = 3,
  COPYDATA_CAPTURE_STARTED = 4,
  COPYDATA_WORKTOOL_REPORT = 5,
};
inline constexpr size_t kSpectrumBytes = 2000;
inline constexpr size_t kMusicBandBytes = 24;

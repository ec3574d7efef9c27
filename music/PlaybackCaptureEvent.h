#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/audio/WaveFormat.h"
#include "platform/message/WindowMessages.h"

// Notices of a capture thread to its capture window (sent, so each is handled
// on the UI thread while the thread waits).
// wParam 0 started (lParam: the tick period in ms), 1 stopped, 2 restart request.
inline constexpr UINT UWM_CAPTURE_STATE_MSG = WM_USER + 100;
// lParam: the WAVEFORMATEX of the stream.
inline constexpr UINT UWM_CAPTURE_FORMAT_MSG = WM_USER + 101;
// wParam: the packet's bytes; lParam: its data.
inline constexpr UINT UWM_CAPTURE_DATA_MSG = WM_USER + 102;

inline constexpr WPARAM kCaptureStarted = 0;
inline constexpr WPARAM kCaptureStopped = 1;
inline constexpr WPARAM kCaptureRestart = 2;

// The consumer of loopback capture. Every call comes on the UI thread.
class IPlaybackCaptureEvent {
 public:
  virtual ~IPlaybackCaptureEvent() = default;
  // The stream runs; its packets are polled every periodMs.
  virtual void OnCaptureStarted(int periodMs) = 0;
  virtual void OnCaptureStopped() = 0;
  // The format of the packets to come, before the stream starts.
  virtual void OnCaptureFormat(const WAVEFORMATEX* format) = 0;
  // One packet; its memory is valid only during the call.
  virtual void OnCaptureData(const uint8_t* data, size_t bytes) = 0;
  // Starts the capture (again); nonzero when it runs.
  virtual int StartCapture() = 0;
};

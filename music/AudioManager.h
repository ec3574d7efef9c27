#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

#include "music/LoopbackCapture.h"
#include "music/PlaybackCaptureEvent.h"
#include "music/SpectrumStep.h"

// Told when the render side has played its whole queue.
class IPlaybackEvent {
 public:
  virtual ~IPlaybackEvent() = default;
  virtual void OnPlaybackDrained() = 0;
};

// The program plays nothing: its playback handler does nothing.
class CPlaybackEventHandler final : public IPlaybackEvent {
 public:
  void OnPlaybackDrained() override {}
};

// A playback sink (nothing in the program plays audio, so nothing calls it).
class IAudioRenderEvent {
 public:
  virtual ~IAudioRenderEvent() = default;
  virtual void OnRenderStarted() = 0;
  virtual void OnRenderStopped() = 0;
  virtual void GetRenderFormat(WAVEFORMATEX* format) = 0;
  virtual void OnRenderBuffer(uint8_t* buffer, size_t bytes) = 0;
};

// The consumer of loopback capture: keeps the stream's format and turns every
// packet into a spectrum frame (bins 1 to 499, integer magnitudes capped at
// 8192) that it sends to the recorder's target window as COPYDATA_SPECTRUM.
// A capture that cannot start because there is no sound server or no default
// sink is tried again after 1 s, then 2, 4 and every 8 s until it starts or
// capture is stopped.
class CAudioManager final : public IPlaybackCaptureEvent, public IAudioRenderEvent {
 public:
  static constexpr uint32_t kFirstRetryMs = 1000;
  static constexpr uint32_t kLongestRetryMs = 8000;

  explicit CAudioManager(IPlaybackEvent* handler);
  ~CAudioManager() override;
  CAudioManager(const CAudioManager&) = delete;
  CAudioManager& operator=(const CAudioManager&) = delete;

  void ClearBuffers();
  int StartCapture() override;
  // Stops the capture and frees every run it still holds.
  void StopCapture();

  void OnCaptureStarted(int) override {}
  void OnCaptureStopped() override {}
  void OnCaptureFormat(const WAVEFORMATEX* format) override;
  void OnCaptureData(const uint8_t* data, size_t bytes) override;

  void OnRenderStarted() override;
  void OnRenderStopped() override {}
  void GetRenderFormat(WAVEFORMATEX* format) override;
  void OnRenderBuffer(uint8_t* buffer, size_t bytes) override;

  // The stored format (18 bytes and its extra ones), null before the first.
  const WAVEFORMATEX* StoredFormat() const;
  const SpectrumStep::Frame& Spectrum() const { return spectrum_; }
  CLoopbackCapture& Capture() { return capture_; }
  // The wait before the next try of a capture that could not start; 0 when none is due.
  uint32_t PendingRetryMs() const { return retryPending_ ? retryDelayMs_ : 0; }

  // For the render side's queue (nothing fills it in the program).
  void QueueChunk(std::vector<uint8_t> data);

 private:
  void ScheduleRetry();
  void CancelRetry();

  CLoopbackCapture capture_;
  std::vector<uint8_t> format_;
  std::list<std::vector<uint8_t>> chunks_;
  size_t readOffset_ = 0;
  std::list<std::vector<uint8_t>>::iterator current_;
  IPlaybackEvent* handler_;
  SpectrumStep step_;
  SpectrumStep::Frame spectrum_{};
  // When the last packet came, to see the silences between packets.
  bool hadPacket_ = false;
  uint64_t lastPacketMs_ = 0;
  // The capture cannot start: the retry's wait, whether it is due, and
  // whether this outage was traced.
  uint32_t nextRetryMs_ = kFirstRetryMs;
  uint32_t retryDelayMs_ = 0;
  bool retryPending_ = false;
  bool outageTraced_ = false;
};

// The process's one sink, with its do-nothing playback handler.
CAudioManager& TheAudioManager();

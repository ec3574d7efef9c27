#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>

#include "platform/sync/Event.h"
#include "platform/thread/WorkerThread.h"

class CHidTransport;

// Streams live light frames on a writer thread of its own, so the UI thread
// never waits for a device. Only the latest frame waits to be sent (a newer
// one replaces it); after a failed send no frame is taken for a pause. A run
// of failures is traced once.
class LightFrameSender {
 public:
  // Sends one frame on the writer thread; 1 when it was written.
  using SendFrame = std::function<int(const uint8_t* bytes, uint32_t length)>;

  static constexpr size_t kMaxFrame = 512;
  static constexpr uint32_t kRetryPauseMs = 200;

  // Frames streamed with the transport's light-frame command.
  explicit LightFrameSender(CHidTransport& transport);
  explicit LightFrameSender(SendFrame send);
  ~LightFrameSender();
  LightFrameSender(const LightFrameSender&) = delete;
  LightFrameSender& operator=(const LightFrameSender&) = delete;

  // Hands a frame over and returns at once; false (nothing taken) during the
  // pause after a failure. Frames longer than kMaxFrame are cut.
  bool Offer(const uint8_t* bytes, size_t length);

  // Sends finished (successful or not).
  uint64_t Attempts() const { return attempts_.load(); }
  uint64_t Failures() const { return failures_.load(); }

 private:
  void Run(platform::Event& stop);

  SendFrame send_;
  bool failing_ = false;  // writer thread only
  std::mutex lock_;
  std::array<uint8_t, kMaxFrame> pending_{};
  size_t pendingLength_ = 0;
  bool hasPending_ = false;
  platform::Event ready_{false};
  std::atomic<uint64_t> retryAfterMs_{0};
  std::atomic<uint64_t> attempts_{0};
  std::atomic<uint64_t> failures_{0};
  platform::WorkerThread thread_;
};

#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/audio/LoopbackSource.h"
#include "platform/sync/Event.h"

namespace platform::audio {

// A sound server for tests: a default sink that can change or go, packets
// queued by hand, a server that stops answering or hangs, and one-shot
// failures of each step. Counts what capture asked of it.
class FakeLoopbackSource final : public LoopbackSource {
 public:
  enum class Step { kOpen, kRecord, kStart, kPacketSize, kGetBuffer, kCheck, kSleep };

  // Hung waits end after waitMs on the current clock, or at their stop.
  explicit FakeLoopbackSource(uint32_t waitMs = 2000) : waitMs_(waitMs) {}

  Result<Endpoint> DefaultEndpoint() override;
  Result<std::unique_ptr<LoopbackSession>> Open(const Endpoint& endpoint, Event& stop) override;

  void SetAnswering(bool answering);
  // Sessions' waits (open, check) hang until their bound or stop.
  void SetHung(bool hung);
  void SetDefault(std::optional<Endpoint> endpoint);
  // Running recordings fail from now on (their sink was removed, the server
  // went away); later ones do not.
  void EndRecordings();
  void FailOnce(Step step);
  void QueuePacket(std::vector<uint8_t> packet);

  int Count(Step step) const;
  int DefaultQueries() const;
  int OpenSessions() const;
  // Whether a session sleeps in WaitForSound now.
  bool Sleeping() const;

 private:
  friend class FakeSession;
  bool TakeFailure(Step step);
  void CountStep(Step step);
  // Wakes sleeping sessions: a packet came or recordings changed.
  void Changed();

  const uint32_t waitMs_;
  mutable std::mutex mutex_;
  bool answering_ = true;
  bool hung_ = false;
  std::optional<Endpoint> default_;
  uint64_t recordingGeneration_ = 0;
  std::map<Step, int> failures_;
  std::map<Step, int> counts_;
  int defaultQueries_ = 0;
  int openSessions_ = 0;
  std::deque<std::vector<uint8_t>> packets_;
  int sleeping_ = 0;
  Event changed_{true};
};

}  // namespace platform::audio

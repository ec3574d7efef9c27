#include "platform/audio/FakeLoopbackSource.h"

namespace platform::audio {

class FakeSession final : public LoopbackSession {
 public:
  FakeSession(FakeLoopbackSource& source, Event& stop, uint64_t generation)
      : source_(source), stop_(stop), generation_(generation) {}
  ~FakeSession() override {
    std::lock_guard lock(source_.mutex_);
    --source_.openSessions_;
  }

  Result<void> Record(const WAVEFORMATEX& format) override {
    format_ = format;
    return Simple(FakeLoopbackSource::Step::kRecord, "record");
  }
  Result<void> Start() override { return Simple(FakeLoopbackSource::Step::kStart, "start"); }
  void Stop() override {}

  Result<size_t> NextPacketSize() override {
    std::lock_guard lock(source_.mutex_);
    source_.CountStep(FakeLoopbackSource::Step::kPacketSize);
    if (Ended() || source_.TakeFailure(FakeLoopbackSource::Step::kPacketSize))
      return Fail("the recording ended");
    if (source_.packets_.empty()) return size_t{0};
    return source_.packets_.front().size();
  }

  Result<void> GetBuffer(const uint8_t** data, size_t* bytes) override {
    std::lock_guard lock(source_.mutex_);
    source_.CountStep(FakeLoopbackSource::Step::kGetBuffer);
    *data = nullptr;
    *bytes = 0;
    if (source_.TakeFailure(FakeLoopbackSource::Step::kGetBuffer)) return Fail("read failed");
    if (source_.packets_.empty()) return {};
    held_ = std::move(source_.packets_.front());
    source_.packets_.pop_front();
    *data = held_.data();
    *bytes = held_.size();
    return {};
  }
  void ReleaseBuffer() override { held_.clear(); }

  void WaitForSound(uint64_t untilMs) override {
    std::unique_lock lock(source_.mutex_);
    source_.CountStep(FakeLoopbackSource::Step::kSleep);
    ++source_.sleeping_;
    for (;;) {
      // Reset before the look, so a change made after it wakes the wait.
      source_.changed_.Reset();
      if (Ended() || !source_.packets_.empty()) break;
      lock.unlock();
      Event* events[] = {&stop_, &source_.changed_};
      const int woken = Event::WaitAnyUntil(events, 2, untilMs);
      lock.lock();
      if (woken != 1) break;
    }
    --source_.sleeping_;
  }

  Result<std::string> DefaultSinkName() override {
    std::unique_lock lock(source_.mutex_);
    source_.CountStep(FakeLoopbackSource::Step::kCheck);
    if (source_.hung_) {
      lock.unlock();
      stop_.Wait(source_.waitMs_);
      return Fail("the sound server did not answer in time");
    }
    if (Ended() || source_.TakeFailure(FakeLoopbackSource::Step::kCheck) || !source_.answering_)
      return Fail("no sound server");
    if (!source_.default_) return Fail("the sound server has no default sink");
    return source_.default_->name;
  }

 private:
  bool Ended() const { return source_.recordingGeneration_ != generation_ || !source_.answering_; }

  Result<void> Simple(FakeLoopbackSource::Step step, const char* what) {
    std::lock_guard lock(source_.mutex_);
    source_.CountStep(step);
    if (Ended() || source_.TakeFailure(step)) return Fail(std::string("fake ") + what + " failed");
    return {};
  }

  FakeLoopbackSource& source_;
  Event& stop_;
  const uint64_t generation_;
  WAVEFORMATEX format_{};
  std::vector<uint8_t> held_;
};

Result<Endpoint> FakeLoopbackSource::DefaultEndpoint() {
  std::lock_guard lock(mutex_);
  ++defaultQueries_;
  if (!answering_) return Fail("no sound server");
  if (!default_) return Fail("the sound server has no default sink");
  return *default_;
}

Result<std::unique_ptr<LoopbackSession>> FakeLoopbackSource::Open(const Endpoint&, Event& stop) {
  std::unique_lock lock(mutex_);
  CountStep(Step::kOpen);
  if (hung_) {
    lock.unlock();
    stop.Wait(waitMs_);
    return Fail("the sound server did not answer in time");
  }
  if (!answering_ || TakeFailure(Step::kOpen)) return Fail("no sound server");
  ++openSessions_;
  return std::unique_ptr<LoopbackSession>(
      std::make_unique<FakeSession>(*this, stop, recordingGeneration_));
}

void FakeLoopbackSource::SetAnswering(bool answering) {
  std::lock_guard lock(mutex_);
  answering_ = answering;
  if (!answering) ++recordingGeneration_;
  Changed();
}

void FakeLoopbackSource::SetHung(bool hung) {
  std::lock_guard lock(mutex_);
  hung_ = hung;
}

void FakeLoopbackSource::SetDefault(std::optional<Endpoint> endpoint) {
  std::lock_guard lock(mutex_);
  default_ = std::move(endpoint);
}

void FakeLoopbackSource::EndRecordings() {
  std::lock_guard lock(mutex_);
  ++recordingGeneration_;
  Changed();
}

void FakeLoopbackSource::FailOnce(Step step) {
  std::lock_guard lock(mutex_);
  ++failures_[step];
}

void FakeLoopbackSource::QueuePacket(std::vector<uint8_t> packet) {
  std::lock_guard lock(mutex_);
  packets_.push_back(std::move(packet));
  Changed();
}

int FakeLoopbackSource::Count(Step step) const {
  std::lock_guard lock(mutex_);
  auto found = counts_.find(step);
  return found == counts_.end() ? 0 : found->second;
}

int FakeLoopbackSource::DefaultQueries() const {
  std::lock_guard lock(mutex_);
  return defaultQueries_;
}

int FakeLoopbackSource::OpenSessions() const {
  std::lock_guard lock(mutex_);
  return openSessions_;
}

bool FakeLoopbackSource::TakeFailure(Step step) {
  auto found = failures_.find(step);
  if (found == failures_.end() || found->second == 0) return false;
  --found->second;
  return true;
}

void FakeLoopbackSource::CountStep(Step step) {
  ++counts_[step];
}

void FakeLoopbackSource::Changed() { changed_.Set(); }

bool FakeLoopbackSource::Sleeping() const {
  std::lock_guard lock(mutex_);
  return sleeping_ > 0;
}

}  // namespace platform::audio

#include "music/AudioManager.h"

#include <algorithm>
#include <cstring>

#include "messages/CopyDataKinds.h"
#include "music/AudioRecorder.h"
#include "platform/clock/Clock.h"
#include "platform/message/MessageQueue.h"
#include "platform/timer/Timers.h"
#include "platform/trace/DebugOutput.h"

namespace {

constexpr UINT_PTR kRetryTimer = 1;

}  // namespace

CAudioManager::CAudioManager(IPlaybackEvent* handler) : current_(chunks_.end()), handler_(handler) {}

CAudioManager::~CAudioManager() {
  CancelRetry();
  ClearBuffers();
}

void CAudioManager::ClearBuffers() {
  format_.clear();
  chunks_.clear();
  current_ = chunks_.end();
  readOffset_ = 0;
}

const WAVEFORMATEX* CAudioManager::StoredFormat() const {
  return format_.empty() ? nullptr : reinterpret_cast<const WAVEFORMATEX*>(format_.data());
}

int CAudioManager::StartCapture() {
  if (capture_.IsRunning()) return 1;
  if (!capture_.Init(this)) {
    ScheduleRetry();
    return 0;
  }
  CancelRetry();
  return capture_.Start();
}

void CAudioManager::StopCapture() {
  CancelRetry();
  if (capture_.IsRunning()) capture_.Stop();
  // Also what a failed start or earlier runs left: nothing outlives the stop.
  capture_.Destroy();
}

void CAudioManager::ScheduleRetry() {
  const std::string why = capture_.Impl() ? capture_.Impl()->LastError() : std::string();
  retryDelayMs_ = nextRetryMs_;
  nextRetryMs_ = std::min(nextRetryMs_ * 2, kLongestRetryMs);
  if (!outageTraced_) {
    outageTraced_ = true;
    DebugOutput("music capture: off (" + why + "); trying again until it starts\n");
  }
  retryPending_ = platform::SetControlTimer(this, kRetryTimer, retryDelayMs_, [this](UINT_PTR) {
    platform::KillControlTimer(this, kRetryTimer);
    retryPending_ = false;
    StartCapture();
  });
}

void CAudioManager::CancelRetry() {
  if (retryPending_) platform::KillControlTimer(this, kRetryTimer);
  retryPending_ = false;
  nextRetryMs_ = kFirstRetryMs;
  outageTraced_ = false;
}

void CAudioManager::OnCaptureFormat(const WAVEFORMATEX* format) {
  ClearBuffers();
  // A new run (a new sink, after a silence): no values of the last one are kept.
  step_.StartAfterSilence(format != nullptr ? format->nChannels : 1);
  if (format == nullptr) return;
  const auto* bytes = reinterpret_cast<const uint8_t*>(format);
  format_.assign(bytes, bytes + sizeof(WAVEFORMATEX) + format->cbSize);
}

void CAudioManager::OnCaptureData(const uint8_t* data, size_t bytes) {
  // After a silence the kept values are the last sound's: silent packets
  // would have pushed them out. The next frame is the new sound's alone.
  const uint64_t now = platform::CurrentClock().NowMs();
  if (hadPacket_ && now - lastPacketMs_ > kSilenceGapMs) {
    const WAVEFORMATEX* format = StoredFormat();
    step_.StartAfterSilence(format != nullptr ? format->nChannels : 1);
  }
  hadPacket_ = true;
  lastPacketMs_ = now;
  step_.AddPacket(data, bytes);
  if (!step_.Ready()) return;
  step_.Compute(spectrum_);
  const HWND target = CAudioRecorImpl::TargetWindow();
  if (target == nullptr) return;
  COPYDATASTRUCT copy{COPYDATA_SPECTRUM, static_cast<DWORD>(kSpectrumBytes), spectrum_.data()};
  static_assert(sizeof(SpectrumStep::Frame) == kSpectrumBytes);
  SendMessageW(target, WM_COPYDATA, reinterpret_cast<WPARAM>(target), reinterpret_cast<LPARAM>(&copy));
  spectrum_.fill(0);
}

void CAudioManager::OnRenderStarted() {
  readOffset_ = 0;
  current_ = chunks_.begin();
}

void CAudioManager::GetRenderFormat(WAVEFORMATEX* format) {
  const WAVEFORMATEX* stored = StoredFormat();
  if (format == nullptr || stored == nullptr) return;
  const size_t bytes =
      sizeof(WAVEFORMATEX) + (format->cbSize == stored->cbSize ? stored->cbSize : 0);
  std::memcpy(format, stored, bytes);
}

void CAudioManager::OnRenderBuffer(uint8_t* buffer, size_t bytes) {
  if (buffer == nullptr) return;
  size_t filled = 0;
  while (filled < bytes && current_ != chunks_.end()) {
    const size_t take = std::min(bytes - filled, current_->size() - readOffset_);
    std::memcpy(buffer + filled, current_->data() + readOffset_, take);
    filled += take;
    readOffset_ += take;
    if (readOffset_ == current_->size()) {
      ++current_;
      readOffset_ = 0;
    }
  }
  if (filled < bytes) {
    // What the queue could not fill is silence, not old memory.
    std::memset(buffer + filled, 0, bytes - filled);
    if (handler_ != nullptr) handler_->OnPlaybackDrained();
  }
}

void CAudioManager::QueueChunk(std::vector<uint8_t> data) {
  const bool atEnd = current_ == chunks_.end();
  chunks_.push_back(std::move(data));
  if (atEnd) current_ = std::prev(chunks_.end());
}

CAudioManager& TheAudioManager() {
  static CPlaybackEventHandler handler;
  static CAudioManager manager(&handler);
  return manager;
}

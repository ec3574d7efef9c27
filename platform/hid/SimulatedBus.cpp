#include "platform/hid/SimulatedBus.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/clock/Clock.h"

namespace platform::hid {

struct SimulatedBus::Interface {
  int id = 0;
  InterfaceSpec spec;
  ReportDescriptor descriptor;
  std::string node;
  std::string deviceName;
  bool present = true;
  int failingWrites = 0;
  bool refuseWriteOpens = false;
};

namespace {

struct QueuedReport {
  std::vector<uint8_t> bytes;
  uint64_t dueMs = 0;
};

// Wakes a read waiting under a stepped clock when the clock reaches its due time.
class StepWaker final : public ClockObserver {
 public:
  StepWaker(Clock& clock, SimulatedBus& bus, uint64_t dueMs)
      : clock_(clock), bus_(bus), due_(dueMs) {
    clock_.AddObserver(this);
  }
  ~StepWaker() override {
    if (!gone_.load()) clock_.RemoveObserver(this);
  }
  void SetDue(uint64_t dueMs) { due_.store(dueMs); }
  uint64_t NextDueMs() const override { return due_.load(); }
  void OnTimeChanged(uint64_t nowMs) override {
    if (nowMs >= due_.load()) bus_.WakeWaiters();
  }
  void OnClockGone() override {
    gone_.store(true);
    bus_.WakeWaiters();
  }

 private:
  Clock& clock_;
  SimulatedBus& bus_;
  std::atomic<uint64_t> due_;
  std::atomic<bool> gone_{false};
};

}  // namespace

class SimulatedBus::Handle final : public HidHandle {
 public:
  Handle(SimulatedBus& bus, Interface& owner, size_t collection, HidAttributes attributes)
      : bus_(bus),
        owner_(owner),
        collectionIndex_(collection),
        collection_(owner.descriptor.collections[collection]),
        usesReportIds_(owner.descriptor.usesReportIds),
        attributes_(attributes) {}

  ~Handle() override {
    std::lock_guard lock(bus_.mutex_);
    auto& handles = bus_.handles_;
    handles.erase(std::remove(handles.begin(), handles.end(), this), handles.end());
  }

  TransferResult Read(uint8_t* buffer, size_t length, int timeoutMs) override {
    Clock& clock = CurrentClock();
    const uint64_t start = clock.NowMs();
    const uint64_t deadline = timeoutMs >= 0 ? start + static_cast<uint64_t>(timeoutMs) : kNeverMs;
    // A stepped clock tells this read when it passes the deadline or the due
    // time of a late report; it is registered outside the bus lock, which the
    // stepping thread takes to wake the read.
    std::optional<StepWaker> waker;
    if (clock.IsStepped()) waker.emplace(clock, bus_, deadline);

    std::unique_lock lock(bus_.mutex_);
    for (;;) {
      if (cancelled_) return {TransferStatus::Cancelled, 0};
      if (!owner_.present) return {TransferStatus::Failed, 0};
      uint64_t now = clock.NowMs();
      if (!ring_.empty() && ring_.front().dueMs <= now) {
        QueuedReport report = std::move(ring_.front());
        ring_.pop_front();
        size_t count = std::min<size_t>(
            length, std::max<size_t>(collection_.inputLength, report.bytes.size()));
        std::memset(buffer, 0, count);
        std::memcpy(buffer, report.bytes.data(), std::min(count, report.bytes.size()));
        return {TransferStatus::Ok, count};
      }
      if (now >= deadline) return {TransferStatus::TimedOut, 0};
      uint64_t wakeAt = deadline;
      if (!ring_.empty()) wakeAt = std::min(wakeAt, ring_.front().dueMs);
      if (waker) {
        waker->SetDue(wakeAt);
        // The clock may have passed the new due time before the waker knew it.
        if (clock.NowMs() >= wakeAt) continue;
      }
      ++bus_.waiting_;
      if (waker) {
        bus_.changed_.wait(lock);
      } else if (wakeAt == kNeverMs) {
        bus_.changed_.wait(lock);
      } else {
        bus_.changed_.wait_for(lock, std::chrono::milliseconds(wakeAt - now));
      }
      --bus_.waiting_;
    }
  }

  TransferResult Write(const uint8_t* buffer, size_t length) override {
    Endpoint* endpoint = nullptr;
    int id = 0;
    {
      std::lock_guard lock(bus_.mutex_);
      if (!owner_.present || length == 0) return {TransferStatus::Failed, 0};
      if (owner_.failingWrites > 0) {
        --owner_.failingWrites;
        return {TransferStatus::Failed, 0};
      }
      endpoint = owner_.spec.endpoint;
      id = owner_.id;
    }
    if (endpoint != nullptr) {
      endpoint->OnHostReport(id, collectionIndex_, std::span<const uint8_t>(buffer, length));
    }
    return {TransferStatus::Ok, length};
  }

  void DiscardInput() override {
    std::lock_guard lock(bus_.mutex_);
    uint64_t now = CurrentClock().NowMs();
    while (!ring_.empty() && ring_.front().dueMs <= now) ring_.pop_front();
  }

  void Cancel() override {
    std::lock_guard lock(bus_.mutex_);
    cancelled_ = true;
    bus_.changed_.notify_all();
  }

  const HidAttributes& Attributes() const override { return attributes_; }
  const TopLevelCollection& Collection() const override { return collection_; }

  // Under the bus lock.
  void Queue(std::span<const uint8_t> report, uint64_t dueMs) {
    uint8_t id = usesReportIds_ ? report[0] : 0;
    if (usesReportIds_ && !collection_.HasInputReport(id)) return;
    if (ring_.size() >= kRingReports) return;  // full ring: the report is lost
    ring_.push_back(QueuedReport{{report.begin(), report.end()}, dueMs});
  }

  // Under the bus lock.
  bool HasDueReport(uint64_t now) const { return !ring_.empty() && ring_.front().dueMs <= now; }

  Interface& owner() { return owner_; }

 private:
  SimulatedBus& bus_;
  Interface& owner_;
  size_t collectionIndex_;
  TopLevelCollection collection_;
  bool usesReportIds_;
  HidAttributes attributes_;
  std::deque<QueuedReport> ring_;
  bool cancelled_ = false;
};

SimulatedBus::SimulatedBus() = default;
SimulatedBus::~SimulatedBus() = default;

SimulatedBus::Interface* SimulatedBus::Find(int interfaceId) const {
  for (const auto& entry : interfaces_) {
    if (entry->id == interfaceId) return entry.get();
  }
  return nullptr;
}

SimulatedBus::Interface* SimulatedBus::FindByNode(const std::string& node) const {
  for (const auto& entry : interfaces_) {
    if (entry->node == node) return entry.get();
  }
  return nullptr;
}

Result<int> SimulatedBus::Plug(InterfaceSpec spec) {
  auto parsed = ParseReportDescriptor(spec.descriptor);
  if (!parsed) return Fail("simulated interface: " + parsed.error().message);
  if (parsed->collections.empty()) return Fail("simulated interface: no collection");
  std::lock_guard lock(mutex_);
  auto entry = std::make_unique<Interface>();
  entry->id = static_cast<int>(interfaces_.size()) + 1;
  entry->spec = std::move(spec);
  entry->descriptor = std::move(*parsed);
  entry->node = "sim" + std::to_string(entry->id);
  char name[32];
  std::snprintf(name, sizeof name, "SIM:%04X:%04X.%04X", entry->spec.vendorId,
                entry->spec.productId, ++sequence_);
  entry->deviceName = name;
  interfaces_.push_back(std::move(entry));
  NotifyChange();
  return interfaces_.back()->id;
}

void SimulatedBus::Unplug(int interfaceId) {
  std::lock_guard lock(mutex_);
  if (Interface* entry = Find(interfaceId)) entry->present = false;
  changed_.notify_all();
  NotifyChange();
}

void SimulatedBus::Replug(int interfaceId) {
  std::lock_guard lock(mutex_);
  Interface* entry = Find(interfaceId);
  if (entry == nullptr || entry->present) return;
  char name[32];
  std::snprintf(name, sizeof name, "SIM:%04X:%04X.%04X", entry->spec.vendorId,
                entry->spec.productId, ++sequence_);
  entry->deviceName = name;
  entry->present = true;
  NotifyChange();
}

void SimulatedBus::NotifyLinkChange() { NotifyChange(); }

void SimulatedBus::SendInputReport(int interfaceId, std::span<const uint8_t> report,
                                   uint64_t dueMs) {
  if (report.empty()) return;
  std::lock_guard lock(mutex_);
  Interface* entry = Find(interfaceId);
  if (entry == nullptr || !entry->present) return;
  for (Handle* handle : handles_) {
    if (&handle->owner() == entry) handle->Queue(report, dueMs);
  }
  changed_.notify_all();
}

void SimulatedBus::FailWrites(int interfaceId, int count) {
  std::lock_guard lock(mutex_);
  if (Interface* entry = Find(interfaceId)) entry->failingWrites = count;
}

void SimulatedBus::RefuseWriteOpens(int interfaceId, bool refuse) {
  std::lock_guard lock(mutex_);
  if (Interface* entry = Find(interfaceId)) entry->refuseWriteOpens = refuse;
}

std::vector<std::string> SimulatedBus::PathsOf(int interfaceId) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> paths;
  const Interface* entry = Find(interfaceId);
  if (entry == nullptr) return paths;
  size_t count = entry->descriptor.collections.size();
  for (size_t i = 0; i < count; ++i) {
    paths.push_back(MakeInterfacePath(entry->spec.vendorId, entry->spec.productId,
                                      entry->spec.interfaceNumber, i, count, entry->node,
                                      entry->deviceName));
  }
  return paths;
}

size_t SimulatedBus::WaitingReaders() const {
  std::lock_guard lock(mutex_);
  return waiting_;
}

bool SimulatedBus::ReadersCaughtUp() const {
  std::lock_guard lock(mutex_);
  const uint64_t now = CurrentClock().NowMs();
  for (const Handle* handle : handles_) {
    if (handle->HasDueReport(now)) return false;
  }
  return waiting_ > 0;
}

void SimulatedBus::WakeWaiters() {
  std::lock_guard lock(mutex_);
  changed_.notify_all();
}

Result<std::vector<std::string>> SimulatedBus::Enumerate() {
  std::vector<int> ids;
  {
    std::lock_guard lock(mutex_);
    for (const auto& entry : interfaces_) {
      if (entry->present) ids.push_back(entry->id);
    }
  }
  std::vector<std::string> paths;
  for (int id : ids) {
    auto more = PathsOf(id);
    paths.insert(paths.end(), more.begin(), more.end());
  }
  return paths;
}

bool SimulatedBus::IsPresent(std::string_view path) {
  InterfacePathParts parts;
  if (!SplitInterfacePath(path, parts)) return false;
  std::lock_guard lock(mutex_);
  const Interface* entry = FindByNode(parts.node);
  return entry != nullptr && entry->present && entry->deviceName == parts.deviceName;
}

Result<std::unique_ptr<HidHandle>> SimulatedBus::Open(std::string_view path,
                                                      const OpenOptions& options) {
  InterfacePathParts parts;
  if (!SplitInterfacePath(path, parts)) return Fail("not a HID interface path");
  std::lock_guard lock(mutex_);
  Interface* entry = FindByNode(parts.node);
  if (entry == nullptr || !entry->present || entry->deviceName != parts.deviceName) {
    return Fail("not present", 19 /* ENODEV */);
  }
  if (options.write && entry->refuseWriteOpens) return Fail("permission denied", 13 /* EACCES */);
  size_t count = entry->descriptor.collections.size();
  if (parts.collection >= count || (!parts.hasCollection && count > 1)) {
    return Fail("no such collection");
  }
  HidAttributes attributes{entry->spec.vendorId, entry->spec.productId, entry->spec.version};
  auto handle = std::make_unique<Handle>(*this, *entry, parts.collection, attributes);
  handles_.push_back(handle.get());
  return std::unique_ptr<HidHandle>(std::move(handle));
}

}  // namespace platform::hid

#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "platform/hid/HidBus.h"

namespace platform::hid {

// In-process HID interfaces for tests and the simulated-device mode. Each
// interface has a real report descriptor, parsed by the same parser as
// hidraw's. Every open handle has its own input ring of 64 slots holding 63
// reports, as the kernel's hidraw has; a report reaching a full ring is
// dropped. Timed reads follow the platform clock.
class SimulatedBus final : public HidBus {
 public:
  // The device side of one interface.
  class Endpoint {
   public:
    virtual ~Endpoint() = default;
    // A report the host wrote to a collection of the interface (byte 0 its
    // id). Runs on the writing thread and may send input reports at once.
    virtual void OnHostReport(int interfaceId, size_t collection,
                              std::span<const uint8_t> report) = 0;
  };

  struct InterfaceSpec {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t version = 0;
    int interfaceNumber = -1;  // -1: not USB, no &mi_
    std::vector<uint8_t> descriptor;
    Endpoint* endpoint = nullptr;  // may be null: writes are taken and ignored
  };

  static constexpr size_t kRingReports = 63;

  SimulatedBus();
  ~SimulatedBus() override;
  SimulatedBus(const SimulatedBus&) = delete;
  SimulatedBus& operator=(const SimulatedBus&) = delete;

  // Adds an interface; its id names it in the calls below. Fails when the
  // descriptor does not parse.
  Result<int> Plug(InterfaceSpec spec);
  // Gone: open handles fail at once and the interface is no longer listed.
  void Unplug(int interfaceId);
  // Back, under a new device name as a replugged device gets.
  void Replug(int interfaceId);
  // A receiver found or lost its device: wakes discovery as a plug does.
  void NotifyLinkChange();
  // Device to host: queued on every open handle of the collection that owns
  // the report's id, to be read once the clock reaches dueMs.
  void SendInputReport(int interfaceId, std::span<const uint8_t> report, uint64_t dueMs = 0);
  // The next `count` writes to the interface fail.
  void FailWrites(int interfaceId, int count);
  // While set, opens for writing fail with EACCES, as on a node the user may
  // only read; read-only opens still succeed.
  void RefuseWriteOpens(int interfaceId, bool refuse);
  // Paths of the interface's collections, in descriptor order.
  std::vector<std::string> PathsOf(int interfaceId) const;

  // Readers waiting now; tests synchronise on it instead of sleeping.
  size_t WaitingReaders() const;
  // A reader waits and no open handle holds a report it could read: every
  // report sent so far was taken and handed on. One look, under one lock.
  bool ReadersCaughtUp() const;
  // Wakes waiting reads to look at their queue and the clock again.
  void WakeWaiters();

  Result<std::vector<std::string>> Enumerate() override;
  Result<std::unique_ptr<HidHandle>> Open(std::string_view path,
                                          const OpenOptions& options) override;
  bool IsPresent(std::string_view path) override;

  struct Interface;
  class Handle;

 private:
  friend class Handle;
  Interface* Find(int interfaceId) const;
  Interface* FindByNode(const std::string& node) const;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::unique_ptr<Interface>> interfaces_;
  std::vector<Handle*> handles_;
  size_t waiting_ = 0;
  unsigned sequence_ = 0;
};

}  // namespace platform::hid

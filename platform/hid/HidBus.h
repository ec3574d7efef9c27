#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/hid/ReportDescriptor.h"
#include "platform/result/Result.h"
#include "platform/sync/Event.h"

namespace platform::hid {

struct HidAttributes {
  uint16_t vendorId = 0;
  uint16_t productId = 0;
  uint16_t versionNumber = 0;
};

struct OpenOptions {
  bool read = true;
  bool write = false;
  bool exclusive = false;  // stored by callers; no bus gives it a meaning
};

enum class TransferStatus { Ok, TimedOut, Cancelled, Failed };

struct TransferResult {
  TransferStatus status = TransferStatus::Failed;
  size_t count = 0;  // bytes given or taken; 0 unless Ok
};

inline constexpr int kInfinite = -1;

// One open top-level collection of a HID interface.
class HidHandle {
 public:
  virtual ~HidHandle() = default;

  // One input report of this collection: byte 0 its id (0 when the device
  // uses none), padded with zeros to the collection's input length. Other
  // collections' reports are passed over. timeoutMs kInfinite: no time-out.
  virtual TransferResult Read(uint8_t* buffer, size_t length, int timeoutMs) = 0;

  // One whole report, byte 0 its id. Synchronous, not cancellable.
  virtual TransferResult Write(const uint8_t* buffer, size_t length) = 0;

  // An output report; the same road as Write on both buses.
  virtual TransferResult SetOutputReport(const uint8_t* buffer, size_t length) {
    return Write(buffer, length);
  }

  // Drops input reports already queued for this handle, so the next read
  // gets a report that arrives after now.
  virtual void DiscardInput() = 0;

  // Ends a read in progress at once and fails every later one. Any thread.
  virtual void Cancel() = 0;

  virtual const HidAttributes& Attributes() const = 0;
  virtual const TopLevelCollection& Collection() const = 0;
};

// Lists, opens and checks HID interfaces. Paths carry vid_, pid_, &mi_ and
// &col markers, one per top-level collection.
class HidBus {
 public:
  virtual ~HidBus() = default;
  virtual Result<std::vector<std::string>> Enumerate() = 0;
  virtual Result<std::unique_ptr<HidHandle>> Open(std::string_view path,
                                                  const OpenOptions& options) = 0;
  // Whether the path's interface is still there, without opening it: the
  // node exists and still belongs to the device the path names, so a replug
  // (a new device name) or a reused node never passes.
  virtual bool IsPresent(std::string_view path) = 0;

  // Set (auto-reset) when the bus itself knows of a change: a simulated plug,
  // unplug or link change, or a handle that found its device gone. Discovery
  // waits on it beside the system's hot-plug events.
  Event& ChangeEvent() { return changed_; }

 protected:
  void NotifyChange() { changed_.Set(); }

 private:
  Event changed_{false};
};

// The bus in use: hidraw over /sys and /dev unless another was installed.
HidBus& CurrentHidBus();
// Installs a bus (nullptr: back to hidraw) and returns the previous one.
HidBus* SetCurrentHidBus(HidBus* bus);

// "hid#vid_320f&pid_505b&mi_01&col04#<node>#<device>": the synthetic path of
// one collection. interfaceNumber < 0: no &mi_; collectionCount 1: no &col.
std::string MakeInterfacePath(uint16_t vendorId, uint16_t productId, int interfaceNumber,
                              size_t collection, size_t collectionCount, std::string_view node,
                              std::string_view deviceName);

// The parts of a synthetic path; false when it is not one.
struct InterfacePathParts {
  std::string node;
  std::string deviceName;
  size_t collection = 0;  // zero-based; 0 without &col
  bool hasCollection = false;
};
bool SplitInterfacePath(std::string_view path, InterfacePathParts& parts);

}  // namespace platform::hid

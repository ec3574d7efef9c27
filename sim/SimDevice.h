#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include <json/value.h>

#include "platform/hid/SimulatedBus.h"
#include "sim/StateFolder.h"

namespace sim {

// What the host asked, as the device saw it.
struct SimRequest {
  bool viaReceiver = false;
  uint8_t command = 0;
  uint8_t length = 0;
  uint16_t offset = 0;
  uint8_t status = 0;         // the status the device answered with
  std::vector<uint8_t> data;  // the request's data bytes (length of them, at most 56)
  std::vector<uint8_t> raw;   // the whole report as written
};

// A fault to play on the next matching requests.
struct SimFault {
  // WrongEcho answers twice, both replies naming another command.
  enum Kind { DropReply, LateReply, WrongEcho, StatusFF, StatusFE, OutOfRangeReply };
  Kind kind = DropReply;
  uint8_t command = 0;  // 0: any command
  int atReport = 1;     // the k-th matching report from now (1: the next one)
  int times = 1;        // how many matching reports it then hits
  uint64_t lateMs = 0;  // LateReply: how long after the request the reply comes
};

// How a device uses its state folder besides reading it.
struct StateFolderUse {
  bool requestLog = true;  // <name>.requests
  bool writeState = true;  // false: <name>.json stays as it is
};

// The firmware side of the 64-byte command protocol, shared by a device's
// cable interface and its receiver: request checks, echo and status, the
// begin/end markers, device information, parameter memory, status reads and
// the receiver's link query. Device simulators extend it through
// HandleCommand; notifications go out on the consumer collection.
class SimDevice : public platform::hid::SimulatedBus::Endpoint {
 public:
  struct Identity {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t receiverProductId = 0;  // 0: no receiver
    uint16_t version = 0x0100;
    int interfaceNumber = 1;
    const std::vector<uint8_t>* descriptor = nullptr;  // the command interface's
    bool bootInterface = false;  // also plug an interface 0 that matches no row
    std::string name;            // names the state file
    bool withCable = true;       // false: only the receiver is plugged in
    // Data bytes a report may carry through the receiver (recoil data always
    // goes in 56); a longer request is refused with status 0xFF.
    uint8_t receiverChunk = 56;
  };

  static constexpr size_t kMemorySize = 65536;
  static constexpr size_t kDeviceInfoSize = 34;

  SimDevice(platform::hid::SimulatedBus& bus, Identity identity);
  ~SimDevice() override;
  SimDevice(const SimDevice&) = delete;
  SimDevice& operator=(const SimDevice&) = delete;

  // Puts the cable interfaces (and the receiver's, when there is one) on the bus.
  bool Plug();
  void Unplug();
  void Replug();
  void UnplugReceiver();
  // One link alone: the cable (with its boot interface) or the receiver.
  void UnplugCable();
  void ReplugCable();
  void ReplugReceiver();

  // Interface paths, for tests that open them directly.
  std::vector<std::string> CablePaths() const;
  std::vector<std::string> ReceiverPaths() const;
  int cableInterfaceId() const { return cableId_; }
  int receiverInterfaceId() const { return receiverId_; }

  void SetDeviceInfo(std::span<const uint8_t> info);
  void SetMemory(uint16_t offset, std::span<const uint8_t> bytes);
  std::vector<uint8_t> Memory(uint16_t offset, size_t length) const;
  void SetStatusMemory(uint16_t offset, std::span<const uint8_t> bytes);
  void SetInRange(bool inRange);
  bool InSession() const;

  void InjectFault(const SimFault& fault);
  void FailWrites(int count);
  // The requests since the last ClearRequests, oldest first: the newest
  // kKeptRequests of them (a device streamed to for hours keeps no more).
  static constexpr size_t kKeptRequests = 100000;
  std::vector<SimRequest> Requests() const;
  // The requests' command codes, in order.
  std::vector<uint8_t> Commands() const;
  void ClearRequests();

  // A consumer-control input report with one usage code, on the cable or the
  // receiver interface.
  void EmitNotification(uint16_t code, bool viaReceiver = false);

  // Where to dump what the device holds and hears; empty: nowhere. The state
  // file <name>.json is rewritten after a request that changed it; the
  // request log <name>.requests (started empty here) gets one JSON line per
  // request, numbered from 0 in "Index", and is never rewritten.
  void SetStateFolder(const std::string& folder, StateFolderUse use = {});
  const std::string& Name() const { return identity_.name; }

  // Takes back the memory a state file of this device holds (parameter
  // memory, key tables, macro and recoil images, key colours; the factory
  // information and live LED frames stay as made). False, with nothing to
  // rely on, when a member is missing or malformed: the caller then starts
  // from a new device.
  virtual bool RestoreState(const Json::Value& state);

  void OnHostReport(int interfaceId, size_t collection, std::span<const uint8_t> report) override;

 protected:
  // For device simulators: answer a command the core does not know. Fill the
  // reply's data (byte 8 on) and return its status; return false for unknown.
  // Called with the device lock held.
  virtual bool HandleCommand(const uint8_t* request, uint8_t* reply, uint8_t& status);
  // For device simulators: an output report that is no command (the
  // headset's LED report 0xFF). Called with the device lock held.
  virtual void OnOutputReport(std::span<const uint8_t> report);
  // For device simulators: their own members of the state file. Called with
  // the device lock held.
  virtual void AddState(Json::Value& state) const;
  // A byte of the device information block; with the device lock held.
  uint8_t DeviceInfoByte(size_t index) const {
    return index < deviceInfo_.size() ? deviceInfo_[index] : 0;
  }
  void SetDeviceInfoByteLocked(size_t index, uint8_t value) {
    if (index < deviceInfo_.size()) deviceInfo_[index] = value;
  }
  // Parameter memory, with the device lock held.
  std::vector<uint8_t> MemoryLocked(uint16_t offset, size_t length) const;
  mutable std::mutex mutex_;

 private:
  static constexpr uint64_t kNoReply = UINT64_MAX;
  // Checks, serves and logs one command report; the reply's due time, or
  // kNoReply when a fault swallows it. Under mutex_.
  uint64_t Answer(const uint8_t* request, uint8_t* reply, SimRequest logged, int& copies);
  uint8_t Serve(const uint8_t* request, uint8_t* reply);
  bool TakeFault(uint8_t command, SimFault& fault);
  // Keeps the request, appends it to the request log and, when it may have
  // changed the state (or none is written yet), writes the state file if its
  // text differs from the last one written. Under mutex_.
  void LogRequestLocked(SimRequest logged, bool mayChangeState);
  void SaveStateLocked();

  platform::hid::SimulatedBus& bus_;
  Identity identity_;
  int cableId_ = 0;
  int bootId_ = 0;
  int receiverId_ = 0;
  std::vector<uint8_t> memory_;
  std::vector<uint8_t> statusMemory_;
  std::array<uint8_t, kDeviceInfoSize> deviceInfo_{};
  bool inRange_ = true;
  bool inSession_ = false;
  std::vector<SimFault> faults_;
  std::deque<SimRequest> requests_;
  std::string stateFolder_;
  bool writeState_ = true;
  AppendOnlyFile requestLog_;
  uint64_t loggedRequests_ = 0;  // lines in the request log
  std::string savedState_;       // the state file's text as last written
};

}  // namespace sim

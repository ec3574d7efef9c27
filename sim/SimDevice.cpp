#include "sim/SimDevice.h"

#include <json/value.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/clock/Clock.h"
#include "platform/trace/DebugOutput.h"
#include "sim/HexText.h"
#include "sim/SimDescriptors.h"
#include "sim/StateFolder.h"
#include "platform/json/JsonStyledWriter.h"
#include "storage/JsonAccess.h"

namespace sim {
namespace {

constexpr size_t kReport = 64;
constexpr uint8_t kCommandReportId = 0x04;
constexpr uint8_t kConsumerReportId = 0x03;
constexpr uint8_t kLinkQuery = 0xAA;
constexpr uint8_t kLedReportId = 0xFF;
constexpr uint8_t kShootCommand = 0x17;

uint16_t Checksum(const uint8_t* report) {
  uint32_t sum = 0;
  for (size_t i = 3; i < kReport; ++i) sum += report[i];
  return static_cast<uint16_t>(sum & 0xFFFF);
}

void Trace(const std::string& name, const char* what, uint8_t command) {
  char line[96];
  std::snprintf(line, sizeof line, "sim %s: %s (command 0x%02x)", name.c_str(), what, command);
  DebugOutput(std::string_view(line));
}

// Commands the core serves without changing what the device holds.
bool ReadsOnly(uint8_t command) {
  return command == 0x03 || command == 0x05 || command == 0x1A || command == 0x12;
}

// One line of the request log: a JSON object and a newline.
std::string RequestLine(uint64_t index, const SimRequest& request) {
  char head[160];
  std::snprintf(head, sizeof head,
                "{\"Index\":%llu,\"Receiver\":%s,\"Command\":%u,\"Length\":%u,\"Offset\":%u,"
                "\"Status\":%u,\"Data\":\"",
                static_cast<unsigned long long>(index), request.viaReceiver ? "true" : "false",
                request.command, request.length, request.offset, request.status);
  return head + Hex(request.data.data(), request.data.size()) + "\"}\n";
}

}  // namespace

SimDevice::SimDevice(platform::hid::SimulatedBus& bus, Identity identity)
    : bus_(bus),
      identity_(std::move(identity)),
      memory_(kMemorySize, 0),
      statusMemory_(kMemorySize, 0) {}

SimDevice::~SimDevice() { Unplug(); }

bool SimDevice::Plug() {
  using Spec = platform::hid::SimulatedBus::InterfaceSpec;
  if (identity_.descriptor == nullptr) return false;
  if (identity_.withCable) {
    auto cable = bus_.Plug(Spec{identity_.vendorId, identity_.productId, identity_.version,
                                identity_.interfaceNumber, *identity_.descriptor, this});
    if (!cable) return false;
    cableId_ = *cable;
  }
  if (identity_.withCable && identity_.bootInterface) {
    auto boot = bus_.Plug(Spec{identity_.vendorId, identity_.productId, identity_.version, 0,
                               kBootKeyboardDescriptor, nullptr});
    if (boot) bootId_ = *boot;
  }
  if (identity_.receiverProductId != 0) {
    auto receiver =
        bus_.Plug(Spec{identity_.vendorId, identity_.receiverProductId, identity_.version,
                       identity_.interfaceNumber, *identity_.descriptor, this});
    if (!receiver) return false;
    receiverId_ = *receiver;
  }
  return true;
}

void SimDevice::Unplug() {
  for (int id : {cableId_, bootId_, receiverId_}) {
    if (id != 0) bus_.Unplug(id);
  }
}

void SimDevice::Replug() {
  for (int id : {cableId_, bootId_, receiverId_}) {
    if (id != 0) bus_.Replug(id);
  }
}

void SimDevice::UnplugReceiver() {
  if (receiverId_ != 0) bus_.Unplug(receiverId_);
}

void SimDevice::ReplugReceiver() {
  if (receiverId_ != 0) bus_.Replug(receiverId_);
}

void SimDevice::UnplugCable() {
  for (int id : {cableId_, bootId_}) {
    if (id != 0) bus_.Unplug(id);
  }
}

void SimDevice::ReplugCable() {
  for (int id : {cableId_, bootId_}) {
    if (id != 0) bus_.Replug(id);
  }
}

std::vector<std::string> SimDevice::CablePaths() const { return bus_.PathsOf(cableId_); }

std::vector<std::string> SimDevice::ReceiverPaths() const {
  return receiverId_ != 0 ? bus_.PathsOf(receiverId_) : std::vector<std::string>{};
}

void SimDevice::SetDeviceInfo(std::span<const uint8_t> info) {
  std::lock_guard lock(mutex_);
  deviceInfo_.fill(0);
  std::copy_n(info.begin(), std::min(info.size(), deviceInfo_.size()), deviceInfo_.begin());
}

void SimDevice::SetMemory(uint16_t offset, std::span<const uint8_t> bytes) {
  std::lock_guard lock(mutex_);
  size_t count = std::min(bytes.size(), memory_.size() - offset);
  std::copy_n(bytes.begin(), count, memory_.begin() + offset);
}

std::vector<uint8_t> SimDevice::Memory(uint16_t offset, size_t length) const {
  std::lock_guard lock(mutex_);
  return MemoryLocked(offset, length);
}

std::vector<uint8_t> SimDevice::MemoryLocked(uint16_t offset, size_t length) const {
  size_t count = std::min(length, memory_.size() - offset);
  return {memory_.begin() + offset, memory_.begin() + offset + static_cast<long>(count)};
}

void SimDevice::SetStatusMemory(uint16_t offset, std::span<const uint8_t> bytes) {
  std::lock_guard lock(mutex_);
  size_t count = std::min(bytes.size(), statusMemory_.size() - offset);
  std::copy_n(bytes.begin(), count, statusMemory_.begin() + offset);
}

void SimDevice::SetInRange(bool inRange) {
  {
    std::lock_guard lock(mutex_);
    inRange_ = inRange;
  }
  bus_.NotifyLinkChange();
}

bool SimDevice::InSession() const {
  std::lock_guard lock(mutex_);
  return inSession_;
}

void SimDevice::InjectFault(const SimFault& fault) {
  std::lock_guard lock(mutex_);
  faults_.push_back(fault);
}

void SimDevice::FailWrites(int count) {
  for (int id : {cableId_, receiverId_}) {
    if (id != 0) bus_.FailWrites(id, count);
  }
}

std::vector<SimRequest> SimDevice::Requests() const {
  std::lock_guard lock(mutex_);
  return {requests_.begin(), requests_.end()};
}

std::vector<uint8_t> SimDevice::Commands() const {
  std::lock_guard lock(mutex_);
  std::vector<uint8_t> commands;
  commands.reserve(requests_.size());
  for (const SimRequest& r : requests_) commands.push_back(r.command);
  return commands;
}

void SimDevice::ClearRequests() {
  std::lock_guard lock(mutex_);
  requests_.clear();
}

void SimDevice::EmitNotification(uint16_t code, bool viaReceiver) {
  const uint8_t report[3] = {kConsumerReportId, static_cast<uint8_t>(code & 0xFF),
                             static_cast<uint8_t>(code >> 8)};
  bus_.SendInputReport(viaReceiver ? receiverId_ : cableId_, report);
}

void SimDevice::SetStateFolder(const std::string& folder, StateFolderUse use) {
  std::lock_guard lock(mutex_);
  stateFolder_ = PrepareStateFolder(folder);
  writeState_ = use.writeState;
  savedState_.clear();
  loggedRequests_ = 0;
  requestLog_.Close();
  if (stateFolder_.empty() || !use.requestLog) return;
  if (!requestLog_.Open(stateFolder_ + identity_.name + ".requests")) return;
  for (const SimRequest& request : requests_)
    requestLog_.Append(RequestLine(loggedRequests_++, request));
}

bool SimDevice::TakeFault(uint8_t command, SimFault& taken) {
  for (auto it = faults_.begin(); it != faults_.end(); ++it) {
    if (it->command != 0 && it->command != command) continue;
    if (it->atReport > 1) {
      --it->atReport;
      continue;
    }
    taken = *it;
    if (--it->times <= 0) faults_.erase(it);
    return true;
  }
  return false;
}

bool SimDevice::HandleCommand(const uint8_t*, uint8_t*, uint8_t&) { return false; }

uint8_t SimDevice::Serve(const uint8_t* request, uint8_t* reply) {
  const uint8_t command = request[3];
  const uint8_t length = request[4];
  const uint16_t offset = static_cast<uint16_t>(request[5] | (request[6] << 8));
  const bool fits = length <= 56 && offset + length <= kMemorySize;
  switch (command) {
    case 0x01:
      inSession_ = true;
      return 0;
    case 0x02:
      inSession_ = false;
      return 0;
    case 0x03:
      if (!fits || offset + length > kDeviceInfoSize) return 0xFF;
      std::memcpy(reply + 8, deviceInfo_.data() + offset, length);
      return 0;
    case 0x05:
      if (!fits) return 0xFF;
      std::memcpy(reply + 8, memory_.data() + offset, length);
      return 0;
    case 0x06:
      if (!fits) return 0xFF;
      std::memcpy(memory_.data() + offset, request + 8, length);
      return 0;
    case 0x1A:
      if (!fits) return 0xFF;
      std::memcpy(reply + 8, statusMemory_.data() + offset, length);
      return 0;
    case 0x12:
      // A live light frame: shown at once, nothing kept but the request log.
      return fits ? 0 : 0xFF;
    default: {
      uint8_t status = 0;
      if (HandleCommand(request, reply, status)) return status;
      Trace(identity_.name, "unknown command", command);
      return 0xFF;
    }
  }
}

void SimDevice::OnHostReport(int interfaceId, size_t, std::span<const uint8_t> report) {
  const bool viaReceiver = interfaceId == receiverId_ && receiverId_ != 0;
  uint8_t reply[kReport] = {};
  uint64_t dueMs = 0;
  int copies = 1;
  {
    std::lock_guard lock(mutex_);
    SimRequest logged;
    logged.viaReceiver = viaReceiver;
    if (!report.empty() && report[0] == kLedReportId) {
      OnOutputReport(report);
      return;
    }
    if (report.size() != kReport || report[0] != kCommandReportId) {
      Trace(identity_.name, "malformed request", report.size() > 3 ? report[3] : 0);
      logged.command = report.size() > 3 ? report[3] : 0;
      logged.raw.assign(report.begin(), report.end());
      logged.status = 0xFF;
      LogRequestLocked(std::move(logged), false);
      std::memcpy(reply, report.data(), std::min<size_t>(report.size(), 7));
      reply[7] = 0xFF;
    } else {
      dueMs = Answer(report.data(), reply, std::move(logged), copies);
      if (dueMs == kNoReply) return;
    }
  }
  for (int i = 0; i < copies; ++i) {
    bus_.SendInputReport(interfaceId, std::span<const uint8_t>(reply, kReport), dueMs);
  }
}

uint64_t SimDevice::Answer(const uint8_t* request, uint8_t* reply, SimRequest logged, int& copies) {
  const bool viaReceiver = logged.viaReceiver;
  uint64_t dueMs = 0;
  {
    logged.raw.assign(request, request + kReport);
    logged.command = request[3];
    logged.length = request[4];
    logged.offset = static_cast<uint16_t>(request[5] | (request[6] << 8));
    logged.data.assign(request + 8, request + 8 + std::min<size_t>(request[4], 56));
    std::memcpy(reply, request, 8);

    uint8_t status;
    bool served = false;
    if ((request[1] | (request[2] << 8)) != Checksum(request)) {
      Trace(identity_.name, "bad checksum", request[3]);
      status = 0xFF;
    } else if (viaReceiver && !inRange_) {
      // The receiver answers alone: the request never reaches the device.
      status = 0;
      reply[3] = kLinkQuery;
    } else if (viaReceiver && request[4] > identity_.receiverChunk && request[3] != kShootCommand) {
      Trace(identity_.name, "chunk too long for the receiver", request[3]);
      status = 0xFF;
    } else if (viaReceiver && request[3] == kLinkQuery) {
      status = 0;
      reply[8] = 0xFF;
    } else {
      status = Serve(request, reply);
      served = true;
    }
    reply[7] = status;
    const bool mayChangeState = served && !ReadsOnly(request[3]);

    SimFault fault;
    bool faulted = TakeFault(request[3], fault);
    if (faulted) {
      switch (fault.kind) {
        case SimFault::DropReply:
          logged.status = status;
          LogRequestLocked(std::move(logged), mayChangeState);
          return kNoReply;
        case SimFault::LateReply:
          dueMs = platform::CurrentClock().NowMs() + fault.lateMs;
          break;
        case SimFault::WrongEcho:
          reply[3] = static_cast<uint8_t>(request[3] + 1);
          copies = 2;
          break;
        case SimFault::StatusFF:
          reply[7] = 0xFF;
          break;
        case SimFault::StatusFE:
          reply[7] = 0xFE;
          break;
        case SimFault::OutOfRangeReply:
          reply[3] = kLinkQuery;
          break;
      }
    }
    logged.status = reply[7];
    LogRequestLocked(std::move(logged), mayChangeState);
  }
  return dueMs;
}

bool SimDevice::RestoreState(const Json::Value& state) {
  const std::optional<std::vector<uint8_t>> memory =
      HexMember(state, "ParameterMemory", kMemorySize);
  if (JsonString(state, "Name") != identity_.name || !memory) return false;
  std::lock_guard lock(mutex_);
  std::fill(std::copy(memory->begin(), memory->end(), memory_.begin()), memory_.end(), 0);
  return true;
}

void SimDevice::OnOutputReport(std::span<const uint8_t>) {}

void SimDevice::AddState(Json::Value&) const {}

void SimDevice::LogRequestLocked(SimRequest logged, bool mayChangeState) {
  if (requestLog_.IsOpen()) requestLog_.Append(RequestLine(loggedRequests_++, logged));
  requests_.push_back(std::move(logged));
  if (requests_.size() > kKeptRequests) requests_.pop_front();
  if (mayChangeState || savedState_.empty()) SaveStateLocked();
}

void SimDevice::SaveStateLocked() {
  if (stateFolder_.empty() || !writeState_) return;
  Json::Value state(Json::objectValue);
  state["Name"] = identity_.name;
  state["DeviceInfo"] = Hex(deviceInfo_.data(), deviceInfo_.size());
  size_t used = memory_.size();
  while (used > 0 && memory_[used - 1] == 0) --used;
  state["ParameterMemory"] = Hex(memory_.data(), used);
  state["InSession"] = inSession_;
  AddState(state);
  std::string text = WriteStyledJson(state) + "\n";
  if (text == savedState_) return;
  if (ReplaceStateFile(stateFolder_ + identity_.name + ".json", text))
    savedState_ = std::move(text);
}

}  // namespace sim

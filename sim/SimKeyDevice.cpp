#include "sim/SimKeyDevice.h"

#include <algorithm>
#include <cstring>

#include "device/keys/KeyKindRow.h"
#include "platform/trace/DebugOutput.h"
#include "sim/HexText.h"

namespace sim {
namespace {

uint16_t Half(const uint8_t* at) { return static_cast<uint16_t>(at[0] | (at[1] << 8)); }

// Checks an image whose total has arrived and decodes its records; an empty
// text on success, else why it is refused.
std::string Decode(const std::vector<uint8_t>& bytes, size_t total, SimKeyDevice::Image& image) {
  image = {};
  if (bytes[0] != 0xAA || bytes[1] != 0x55) return "bad magic";
  if (total < 16) return "total below the header";
  const size_t count = Half(&bytes[4]);
  size_t expected = 16 + 2 * count;
  if (expected > total) return "offset table past the total";
  for (size_t i = 0; i < count; ++i) {
    const size_t offset = Half(&bytes[16 + 2 * i]);
    if (offset != expected) return "record " + std::to_string(i) + " not where the previous ends";
    if (offset + 4 > total) return "record " + std::to_string(i) + " past the total";
    const size_t events = Half(&bytes[offset]);
    if (offset + 4 + 4 * events > total) return "record " + std::to_string(i) + " past the total";
    std::vector<SimKeyDevice::Event> record;
    for (size_t e = 0; e < events; ++e) {
      const uint8_t* at = &bytes[offset + 4 + 4 * e];
      record.push_back({Half(at), (at[2] & 0x80) != 0, static_cast<uint8_t>(at[2] & 0x7F), at[3]});
    }
    image.records.push_back(std::move(record));
    expected = offset + 4 + 4 * events;
  }
  if (expected != total) return "records end before the total";
  image.complete = true;
  return {};
}

Json::Value ImageState(const SimKeyDevice::Image& image) {
  Json::Value state(Json::objectValue);
  state["Complete"] = image.complete;
  state["Error"] = image.error;
  Json::Value& records = state["Records"] = Json::Value(Json::arrayValue);
  for (const auto& record : image.records) {
    Json::Value events(Json::arrayValue);
    for (const SimKeyDevice::Event& event : record) {
      Json::Value row(Json::objectValue);
      row["Delay"] = event.delay;
      row["Press"] = event.press;
      row["Type"] = event.type;
      row["Button"] = event.button;
      events.append(row);
    }
    records.append(events);
  }
  return state;
}

}  // namespace

SimKeyDevice::SimKeyDevice(platform::hid::SimulatedBus& bus, Identity identity, Kind kind)
    : SimDevice(bus, std::move(identity)), kind_(kind) {
  std::array<uint8_t, kDeviceInfoSize> info{};
  std::span<const KeyAssignment> defaults;
  if (kind == Kind::Keyboard) {
    info[5] = 126;
    defaults = std::span(KeyboardKeyPositionTable).first(126);
  } else {
    info[5] = 11;
    info[6] = 32;
    defaults = MouseKeyDefaults;
  }
  SetDeviceInfo(info);
  for (size_t p = 0; p < defaults.size(); ++p) {
    factory_[3 * p] = defaults[p].group;
    factory_[3 * p + 1] = defaults[p].value;
    factory_[3 * p + 2] = defaults[p].code;
  }
  active_ = factory_;
}

void SimKeyDevice::SetFactoryKeyTable(std::span<const uint8_t> table) {
  std::lock_guard lock(mutex_);
  factory_.fill(0);
  std::copy_n(table.begin(), std::min(table.size(), factory_.size()), factory_.begin());
  active_ = factory_;
}

std::vector<uint8_t> SimKeyDevice::FactoryKeyTable() const {
  std::lock_guard lock(mutex_);
  return {factory_.begin(), factory_.end()};
}

std::vector<uint8_t> SimKeyDevice::ActiveKeyTable() const {
  std::lock_guard lock(mutex_);
  return {active_.begin(), active_.end()};
}

std::vector<uint8_t> SimKeyDevice::SecondKeyTable() const {
  std::lock_guard lock(mutex_);
  return {second_.begin(), second_.end()};
}

SimKeyDevice::Image SimKeyDevice::MacroImage() const {
  std::lock_guard lock(mutex_);
  return macros_.decoded;
}

SimKeyDevice::Image SimKeyDevice::ShootImage() const {
  std::lock_guard lock(mutex_);
  return shoot_.decoded;
}

uint32_t SimKeyDevice::MacroSpace() const {
  std::lock_guard lock(mutex_);
  return MacroSpaceLocked();
}

uint32_t SimKeyDevice::MacroSpaceLocked() const {
  return kind_ == Kind::Keyboard ? kKeyboardMacroSpace : DeviceInfoByte(6) * 128u;
}

bool SimKeyDevice::StoreImageChunk(ImageMemory& memory, uint32_t space, uint16_t offset,
                                   const uint8_t* data, uint8_t length) {
  if (offset == 0) memory = {};  // a new image begins
  if (static_cast<size_t>(offset) + length > space) {
    memory.decoded.error = "chunk past the memory";
    return false;
  }
  if (memory.bytes.size() < space) memory.bytes.resize(space, 0);
  std::memcpy(memory.bytes.data() + offset, data, length);
  memory.received = std::max(memory.received, static_cast<size_t>(offset) + length);
  if (memory.received < 4 || memory.decoded.complete) return true;
  const size_t total = Half(&memory.bytes[2]);
  if (memory.bytes[0] != 0xAA || memory.bytes[1] != 0x55) {
    memory.decoded.error = "bad magic";
    return false;
  }
  if (total > space) {
    memory.decoded.error = "total past the memory";
    return false;
  }
  if (memory.received < total) return true;
  memory.decoded.error = Decode(memory.bytes, total, memory.decoded);
  return memory.decoded.error.empty();
}

void SimKeyDevice::StoreImage(ImageMemory& memory, uint32_t space,
                              const std::vector<uint8_t>& bytes) {
  memory = {};
  constexpr size_t kChunk = 56;
  for (size_t offset = 0; offset < bytes.size(); offset += kChunk) {
    StoreImageChunk(memory, space, static_cast<uint16_t>(offset), bytes.data() + offset,
                    static_cast<uint8_t>(std::min(kChunk, bytes.size() - offset)));
  }
}

bool SimKeyDevice::RestoreState(const Json::Value& state) {
  if (!SimDevice::RestoreState(state)) return false;
  std::lock_guard lock(mutex_);
  const auto active = HexMember(state, "KeyTable", kTableSize);
  const auto second = HexMember(state, "SecondKeyTable", kTableSize);
  const auto macros = HexMember(state, "MacroMemory", MacroSpaceLocked());
  const auto shoot = HexMember(state, "ShootMemory", kShootSpace);
  if (!active || !second || !macros || !shoot) return false;
  // Saved tables cover the reported positions; the rest stays as made.
  std::copy(active->begin(), active->end(), active_.begin());
  std::copy(second->begin(), second->end(), second_.begin());
  StoreImage(macros_, MacroSpaceLocked(), *macros);
  StoreImage(shoot_, kShootSpace, *shoot);
  return true;
}

bool SimKeyDevice::HandleCommand(const uint8_t* request, uint8_t* reply, uint8_t& status) {
  const uint8_t command = request[3];
  const uint8_t length = request[4];
  const uint16_t offset = Half(request + 5);
  const bool inTable = length <= 56 && offset + length <= kTableSize;
  const uint8_t* data = request + 8;
  switch (command) {
    case 0x07:
      if (!inTable) break;
      std::memcpy(reply + 8, factory_.data() + offset, length);
      status = 0;
      return true;
    case 0x09:
    case 0x27:
      if (!inTable) break;
      std::memcpy((command == 0x09 ? active_ : second_).data() + offset, data, length);
      status = 0;
      return true;
    case 0x1C:  // the keyboard takes the host's lighting control
      if (kind_ != Kind::Keyboard) break;
      status = 0;
      return true;
    case 0x15:
    case 0x17: {
      if (length > 56) break;
      const bool macro = command == 0x15;
      ImageMemory& memory = macro ? macros_ : shoot_;
      status =
          StoreImageChunk(memory, macro ? MacroSpaceLocked() : kShootSpace, offset, data, length)
              ? 0
              : 0xFF;
      if (status != 0) DebugOutput("sim image refused: " + memory.decoded.error);
      return true;
    }
    default:
      return false;
  }
  status = 0xFF;
  return true;
}

void SimKeyDevice::AddState(Json::Value& state) const {
  const size_t used = std::min<size_t>(DeviceInfoByte(5) * 3u, kTableSize);
  state["FactoryKeyTable"] = Hex(factory_.data(), used);
  state["KeyTable"] = Hex(active_.data(), used);
  state["SecondKeyTable"] = Hex(second_.data(), used);
  state["MacroImage"] = ImageState(macros_.decoded);
  state["ShootImage"] = ImageState(shoot_.decoded);
  state["MacroMemory"] =
      Hex(macros_.bytes.data(), std::min(macros_.received, macros_.bytes.size()));
  state["ShootMemory"] = Hex(shoot_.bytes.data(), std::min(shoot_.received, shoot_.bytes.size()));
}

}  // namespace sim

#include "sim/SimKeyboard.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include "device/keyboard/KeyboardParameterBlock.h"
#include "device/keys/KeyboardKeyPositionTable.h"
#include "sim/HexText.h"
#include "storage/JsonAccess.h"

namespace sim {
namespace {

// Position 0 is Escape; the other keys follow in a stride order, so no
// position but the first equals its key index by accident of the layout.
constexpr int kStride = 47;  // prime to 125

Json::Value DecodedBlock(const uint8_t* block) {
  Json::Value row(Json::objectValue);
  row["Raw"] = Hex(block, kKeyboardParameterBlockSize);
  row["Mode"] = block[KBP_MODE];
  row["Brightness"] = block[KBP_BRIGHTNESS];
  row["Speed"] = block[KBP_SPEED];
  row["Direction"] = block[KBP_DIRECTION];
  row["Colourful"] = block[KBP_COLOURFUL];
  row["Red"] = block[KBP_RED];
  row["Green"] = block[KBP_GREEN];
  row["Blue"] = block[KBP_BLUE];
  row["ZZCCMode"] = block[KBP_ZZCC_MODE];
  row["WFlag"] = block[KBP_WFLAG];
  row["Key6Flag"] = block[KBP_KEY6FLAG];
  row["WinFlag"] = block[KBP_WINFLAG];
  row["PollingRate"] = block[KBP_POLLING_RATE];
  row["CustomGroup"] = block[KBP_CUSTOM_GROUP];
  return row;
}

}  // namespace

int SimKeyboard::KeyAtPosition(int position) {
  if (position <= 0 || position >= kFactoryKeys) return position == 0 ? 0 : -1;
  return 1 + ((position - 1) * kStride) % (kFactoryKeys - 1);
}

int SimKeyboard::LedOfKey(int keyIndex) {
  switch (keyIndex) {
    case 75:
      return 106;  // Enter
    case 106:
      return 75;
    case 55:
      return 107;  // backslash
    case 107:
      return 55;
    default:
      return keyIndex;
  }
}

SimKeyboard::SimKeyboard(platform::hid::SimulatedBus& bus, Identity identity)
    : SimKeyDevice(bus, std::move(identity), Kind::Keyboard), colours_(kColourMemorySize, 0) {
  std::array<uint8_t, kTableSize> table{};
  for (int p = 0; p < static_cast<int>(kTableSize / 3); ++p) {
    const int key = KeyAtPosition(p);
    const KeyAssignment row = key >= 0 ? KeyboardKeyPositionTable[key] : KeyAssignment{0x20, 0, 0};
    table[3 * p] = row.group;
    table[3 * p + 1] = row.value;
    table[3 * p + 2] = row.code;
    leds_[p] = static_cast<uint8_t>(key >= 0 ? LedOfKey(key) : 0xFF);
  }
  SetFactoryKeyTable(table);
  // Factory lighting of hardware profile 0: the wave (mode code 1) at full
  // brightness, multicolour, device speed 2.
  uint8_t lighting[KBP_RED + 1] = {};
  lighting[KBP_MODE] = 1;
  lighting[KBP_BRIGHTNESS] = 4;
  lighting[KBP_SPEED] = 2;
  lighting[KBP_COLOURFUL] = 1;
  lighting[KBP_RED] = 255;
  SetMemory(KBP_MODE, std::span<const uint8_t>(lighting).subspan(KBP_MODE));
}

void SimKeyboard::SetKeyCount(int count) {
  std::lock_guard lock(mutex_);
  SetDeviceInfoByteLocked(5, static_cast<uint8_t>(std::clamp(count, 0, 255)));
}

std::vector<uint8_t> SimKeyboard::LedTable() const {
  std::lock_guard lock(mutex_);
  return {leds_.begin(), leds_.end()};
}

std::vector<uint8_t> SimKeyboard::ColourMemory(uint32_t offset, size_t length) const {
  std::lock_guard lock(mutex_);
  offset = std::min<uint32_t>(offset, kColourMemorySize);
  length = std::min<size_t>(length, kColourMemorySize - offset);
  return {colours_.begin() + offset, colours_.begin() + offset + static_cast<long>(length)};
}

void SimKeyboard::SetColourMemory(uint32_t offset, const std::vector<uint8_t>& bytes) {
  std::lock_guard lock(mutex_);
  if (offset >= kColourMemorySize) return;
  std::copy_n(bytes.begin(), std::min<size_t>(bytes.size(), kColourMemorySize - offset),
              colours_.begin() + offset);
}

int SimKeyboard::ControlLightCount() const {
  std::lock_guard lock(mutex_);
  return controlLight_;
}

bool SimKeyboard::HandleCommand(const uint8_t* request, uint8_t* reply, uint8_t& status) {
  const uint8_t command = request[3];
  const uint8_t length = request[4];
  const uint32_t offset = static_cast<uint32_t>(request[5] | (request[6] << 8));
  switch (command) {
    case 0x1B:
      status = length <= 56 && offset + length <= kTableSize ? 0 : 0xFF;
      if (status == 0) std::memcpy(reply + 8, leds_.data() + offset, length);
      return true;
    case 0x0A:
    case 0x0B:
      status = length <= 56 && offset + length <= kColourMemorySize ? 0 : 0xFF;
      if (status != 0) return true;
      if (command == 0x0A) {
        std::memcpy(reply + 8, colours_.data() + offset, length);
      } else {
        std::memcpy(colours_.data() + offset, request + 8, length);
      }
      return true;
    case 0x1C:
      ++controlLight_;
      status = 0;
      return true;
    default:
      return SimKeyDevice::HandleCommand(request, reply, status);
  }
}

bool SimKeyboard::RestoreState(const Json::Value& state) {
  if (!SimKeyDevice::RestoreState(state)) return false;
  const Json::Value& pages = JsonMember(state, "ColourPages");
  if (!pages.isObject()) return false;
  std::vector<uint8_t> colours(kColourMemorySize, 0);
  for (const std::string& name : pages.getMemberNames()) {
    const size_t page = static_cast<size_t>(std::atoi(name.c_str()));
    const auto bytes = HexMember(pages, name, kColourPage);
    if (name != std::to_string(page) || page >= kColourMemorySize / kColourPage || !bytes)
      return false;
    std::copy(bytes->begin(), bytes->end(),
              colours.begin() + static_cast<long>(page * kColourPage));
  }
  std::lock_guard lock(mutex_);
  colours_ = std::move(colours);
  return true;
}

void SimKeyboard::AddState(Json::Value& state) const {
  SimKeyDevice::AddState(state);
  const std::vector<uint8_t> memory =
      MemoryLocked(0, kKeyboardParameterStride * kStateProfiles + 1);
  state["CurrentProfile"] = memory[0];
  Json::Value& blocks = state["ParameterBlocks"] = Json::Value(Json::arrayValue);
  for (int p = 0; p < kStateProfiles; ++p) {
    blocks.append(DecodedBlock(memory.data() + p * kKeyboardParameterStride));
  }
  const size_t keys = std::min<size_t>(DeviceInfoByte(5), kTableSize);
  state["LedTable"] = Hex(leds_.data(), keys);
  Json::Value& pages = state["ColourPages"] = Json::Value(Json::objectValue);
  for (size_t page = 0; page < kColourMemorySize / kColourPage; ++page) {
    const uint8_t* at = colours_.data() + page * kColourPage;
    if (std::all_of(at, at + kColourPage, [](uint8_t b) { return b == 0; })) continue;
    pages[std::to_string(page)] = Hex(at, std::min<size_t>(keys * 3, kColourPage));
  }
  state["ControlLightCount"] = controlLight_;
}

}  // namespace sim

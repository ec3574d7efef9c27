#include "device/keyboard/KeyboardParameterTransfer.h"

#include <string>

#include "platform/trace/DebugOutput.h"

namespace {

constexpr uint32_t kParameterMemorySize = 65536;

void Trace(const std::string& what) { DebugOutput("keyboard: " + what); }

}  // namespace

std::optional<KeyboardBlockRead> ReadKeyboardParameterBlock(CHidTransport& transport) {
  if (!transport.IsOpen()) {
    Trace("parameters not read: transport closed");
    return std::nullopt;
  }
  KeyboardBlockRead read;
  int result = transport.ReadParameterBlock(&read.hardwareProfile, 1, 0);
  if (result == HID_OK) {
    result = transport.ReadParameterBlock(
        read.block.data(), kKeyboardParameterBlockSize,
        static_cast<uint32_t>(read.hardwareProfile) * kKeyboardParameterStride);
  }
  if (result != HID_OK) {
    Trace("parameter read failed (" + std::to_string(result) + "): nothing taken");
    return std::nullopt;
  }
  return read;
}

int WriteKeyboardParameterBlock(CHidTransport& transport, const KeyboardParameterBlock& block,
                                int profileSlot) {
  if (!transport.IsOpen()) return 0;
  const int64_t base = static_cast<int64_t>(profileSlot) * kKeyboardParameterStride;
  if (profileSlot < 0 || base + kKeyboardParameterBlockSize > kParameterMemorySize) {
    Trace("parameter slot " + std::to_string(profileSlot) + " refused");
    return 0;
  }
  int result = transport.BeginSession();
  if (result != HID_OK) {
    Trace("parameter write: session not begun (" + std::to_string(result) + ")");
    return result;
  }
  result = transport.WriteParameterBlock(block.data(), kKeyboardParameterBlockSize,
                                         static_cast<uint32_t>(base));
  if (result != HID_OK) Trace("parameter write failed (" + std::to_string(result) + ")");
  const int ended = transport.EndSession();
  return result != HID_OK ? result : ended;
}

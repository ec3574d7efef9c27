#include "device/headset/LightingParameterTransfer.h"

#include <string>

#include "platform/trace/DebugOutput.h"

namespace {

constexpr uint32_t kParameterMemorySize = 65536;

void Trace(const char* kindName, const std::string& what) {
  DebugOutput(std::string(kindName) + ": " + what);
}

}  // namespace

std::optional<LightingBlockRead> ReadLightingParameterBlock(CHidTransport& transport,
                                                            const char* kindName) {
  if (!transport.IsOpen()) {
    Trace(kindName, "lighting block not read: transport closed");
    return std::nullopt;
  }
  LightingBlockRead read;
  int result = transport.ReadParameterBlock(&read.hardwareProfile, 1, 0);
  if (result == HID_OK) {
    result = transport.ReadParameterBlock(
        read.bytes.data(), kLightingParameterReadSize,
        static_cast<uint32_t>(read.hardwareProfile) * kLightingParameterReadStride);
  }
  if (result != HID_OK) {
    Trace(kindName, "lighting block read failed (" + std::to_string(result) + "): nothing taken");
    return std::nullopt;
  }
  return read;
}

int WriteLightingParameterBlock(CHidTransport& transport, const LightingParameterBlock& wire,
                                int profileSlot, const char* kindName) {
  if (!transport.IsOpen()) return HID_ERR_NOT_OPEN;
  const int64_t base = static_cast<int64_t>(profileSlot) * kLightingParameterWriteStride;
  if (profileSlot < 0 || base + kLightingParameterBlockSize > kParameterMemorySize) {
    Trace(kindName, "lighting slot " + std::to_string(profileSlot) + " refused");
    return HID_ERR_NOT_OPEN;
  }
  int result = transport.BeginSession();
  if (result != HID_OK) {
    Trace(kindName, "lighting write: session not begun (" + std::to_string(result) + ")");
    return result;
  }
  result = transport.WriteParameterBlock(wire.data(), kLightingParameterBlockSize,
                                         static_cast<uint32_t>(base));
  if (result != HID_OK) Trace(kindName, "lighting write failed (" + std::to_string(result) + ")");
  const int ended = transport.EndSession();
  return result != HID_OK ? result : ended;
}

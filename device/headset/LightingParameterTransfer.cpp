#include "device/headset/LightingParameterTransfer.h"

#include <string>

#include "device/ParameterBlockTransfer.h"
#include "platform/trace/DebugOutput.h"

namespace {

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
  const int result = ReadCurrentProfileBlock(transport, read.hardwareProfile, read.bytes.data(),
                                             kLightingParameterReadSize,
                                             kLightingParameterReadStride);
  if (result != HID_OK) {
    Trace(kindName, "lighting block read failed (" + std::to_string(result) + "): nothing taken");
    return std::nullopt;
  }
  return read;
}

int WriteLightingParameterBlock(CHidTransport& transport, const LightingParameterBlock& wire,
                                int profileSlot, const char* kindName) {
  if (!transport.IsOpen()) return HID_ERR_NOT_OPEN;
  uint32_t offset = 0;
  if (!ParameterSlotOffset(profileSlot, kLightingParameterBlockSize, kLightingParameterWriteStride,
                           offset)) {
    Trace(kindName, "lighting slot " + std::to_string(profileSlot) + " refused");
    return HID_ERR_NOT_OPEN;
  }
  return WriteBlockInSession(transport, wire.data(), kLightingParameterBlockSize, offset,
                             std::string(kindName) + ": lighting");
}

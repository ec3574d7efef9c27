#include "device/ParameterBlockTransfer.h"

#include "platform/trace/DebugOutput.h"

int ReadCurrentProfileBlock(CHidTransport& transport, uint8_t& hardwareProfile, uint8_t* block,
                            uint32_t length, uint32_t stride) {
  const int result = transport.ReadParameterBlock(&hardwareProfile, 1, 0);
  if (result != HID_OK) return result;
  return transport.ReadParameterBlock(block, length, static_cast<uint32_t>(hardwareProfile) * stride);
}

bool ParameterSlotOffset(int slot, uint32_t length, uint32_t stride, uint32_t& offset) {
  const int64_t base = static_cast<int64_t>(slot) * stride;
  if (slot < 0 || base + length > kParameterMemorySize) return false;
  offset = static_cast<uint32_t>(base);
  return true;
}

int WriteBlockInSession(CHidTransport& transport, const uint8_t* block, uint32_t length,
                        uint32_t offset, const std::string& tracePrefix) {
  int result = transport.BeginSession();
  if (result != HID_OK) {
    DebugOutput(tracePrefix + " write: session not begun (" + std::to_string(result) + ")");
    return result;
  }
  result = transport.WriteParameterBlock(block, length, offset);
  if (result != HID_OK) {
    DebugOutput(tracePrefix + " write failed (" + std::to_string(result) + ")");
  }
  const int ended = transport.EndSession();
  return result != HID_OK ? result : ended;
}

#include "device/keyboard/KeyboardParameterTransfer.h"

#include <string>

#include "device/ParameterBlockTransfer.h"
#include "platform/trace/DebugOutput.h"

namespace {

void Trace(const std::string& what) { DebugOutput("keyboard: " + what); }

}  // namespace

std::optional<KeyboardBlockRead> ReadKeyboardParameterBlock(CHidTransport& transport) {
  if (!transport.IsOpen()) {
    Trace("parameters not read: transport closed");
    return std::nullopt;
  }
  KeyboardBlockRead read;
  const int result = ReadCurrentProfileBlock(transport, read.hardwareProfile, read.block.data(),
                                             kKeyboardParameterBlockSize, kKeyboardParameterStride);
  if (result != HID_OK) {
    Trace("parameter read failed (" + std::to_string(result) + "): nothing taken");
    return std::nullopt;
  }
  return read;
}

int WriteKeyboardParameterBlock(CHidTransport& transport, const KeyboardParameterBlock& block,
                                int profileSlot) {
  if (!transport.IsOpen()) return 0;
  uint32_t offset = 0;
  if (!ParameterSlotOffset(profileSlot, kKeyboardParameterBlockSize, kKeyboardParameterStride,
                           offset)) {
    Trace("parameter slot " + std::to_string(profileSlot) + " refused");
    return 0;
  }
  return WriteBlockInSession(transport, block.data(), kKeyboardParameterBlockSize, offset,
                             "keyboard: parameter");
}

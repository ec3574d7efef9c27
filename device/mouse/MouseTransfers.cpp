#include "device/mouse/MouseTransfers.h"

#include <string>

#include "device/ParameterBlockTransfer.h"
#include "device/keys/KeyTableRead.h"
#include "platform/trace/DebugOutput.h"

namespace {

void Trace(const std::string& what) { DebugOutput("mouse: " + what); }

bool Reachable(CHidTransport& transport, const char* what) {
  if (!transport.IsOpen()) {
    Trace(std::string(what) + ": transport closed");
    return false;
  }
  if (!transport.QueryLink()) {
    Trace(std::string(what) + ": receiver link down");
    return false;
  }
  return true;
}

}  // namespace

std::optional<MouseDeviceTables> ReadMouseDeviceTables(CHidTransport& transport) {
  if (!Reachable(transport, "tables not read")) return std::nullopt;
  MouseDeviceTables tables;
  if (!ReadKeyTablesInSession(transport, "mouse", tables.deviceInfo, tables.image, nullptr)) {
    return std::nullopt;
  }
  return tables;
}

std::optional<MouseBlockRead> ReadMouseParameterBlock(CHidTransport& transport) {
  if (!Reachable(transport, "parameters not read")) return std::nullopt;
  MouseBlockRead read;
  const int result = ReadCurrentProfileBlock(transport, read.hardwareProfile, read.block.data(),
                                             kMouseParameterBlockSize, kMouseParameterStride);
  if (result != HID_OK) {
    Trace("parameter read failed (" + std::to_string(result) + "): nothing taken");
    return std::nullopt;
  }
  return read;
}

int WriteMouseParameterBlock(CHidTransport& transport, const MouseParameterBlock& block,
                             int profileSlot) {
  uint32_t base = 0;
  if (!ParameterSlotOffset(profileSlot, kMouseParameterBlockSize, kMouseParameterStride, base)) {
    Trace("parameter slot " + std::to_string(profileSlot) + " refused");
    return HID_ERR_NOT_OPEN;
  }
  if (!Reachable(transport, "parameters not written")) return HID_ERR_NOT_OPEN;
  int result = transport.BeginSession();
  if (result != HID_OK) {
    Trace("parameter write: session not begun (" + std::to_string(result) + ")");
    return result;
  }
  if (!Reachable(transport, "parameters not written")) return HID_ERR_NOT_OPEN;
  result = transport.WriteParameterBlock(block.data(), kMouseParameterBlockSize, base);
  if (result != HID_OK) Trace("parameter write failed (" + std::to_string(result) + ")");
  if (!Reachable(transport, "parameter session not ended")) return HID_ERR_NOT_OPEN;
  const int ended = transport.EndSession();
  return result != HID_OK ? result : ended;
}

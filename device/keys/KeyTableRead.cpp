#include "device/keys/KeyTableRead.h"

#include <string>

#include "platform/trace/DebugOutput.h"

namespace {

void Trace(const char* kind, const std::string& what) {
  DebugOutput(std::string(kind) + ": " + what);
}

bool ReadAll(CHidTransport& transport, const char* kind, std::array<uint8_t, 34>& deviceInfo,
             KeyTableImage& image, uint8_t* ledTable) {
  int result = transport.ReadDeviceInfo(deviceInfo.data());
  if (result != HID_OK) {
    Trace(kind, "device information read failed (" + std::to_string(result) + ")");
    return false;
  }
  const int keys = deviceInfo[5];
  if (!transport.SetBlockSize(static_cast<uint16_t>(keys * 3))) {
    Trace(kind, std::to_string(keys) + " keys do not fit a key table: tables not read");
    return false;
  }
  result = transport.ReadKeyTable(image.bytes.data());
  if (result == HID_OK && ledTable != nullptr) result = transport.ReadKeyLedTable(ledTable);
  if (result != HID_OK) {
    Trace(kind, "key table read failed (" + std::to_string(result) + ")");
    return false;
  }
  image.keyCount = keys;
  image.valid = true;
  return true;
}

}  // namespace

bool ReadKeyTablesInSession(CHidTransport& transport, const char* kind,
                            std::array<uint8_t, 34>& deviceInfo, KeyTableImage& image,
                            uint8_t* ledTable) {
  int result = transport.BeginSession();
  if (result != HID_OK) {
    Trace(kind, "tables not read: session not begun (" + std::to_string(result) + ")");
    return false;
  }
  const bool read = ReadAll(transport, kind, deviceInfo, image, ledTable);
  result = transport.EndSession();
  if (!read) return false;
  if (result != HID_OK) {
    Trace(kind, "tables read; session end failed (" + std::to_string(result) + ")");
  }
  return true;
}

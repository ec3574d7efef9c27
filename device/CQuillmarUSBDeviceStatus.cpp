#include <string>

#include "controls/CMpDevicePowerUI.h"
#include "device/CQuillmarUSBDevice.h"
#include "platform/message/MessageQueue.h"
#include "platform/trace/DebugOutput.h"

namespace {

// The main window's device status message: wParam is status byte 4.
constexpr UINT kDeviceStatusMessage = 0x0D01;
constexpr uint32_t kStatusBytes = 6;

}  // namespace

void CQuillmarUSBDevice::ReadStatusAndReport() {
  if (!commandTransport.IsOpen() || statusPollPaused.load() != 0 || !commandTransport.QueryLink()) {
    return;
  }
  uint8_t status[kStatusBytes] = {};
  const int result = commandTransport.ReadStatus(status, kStatusBytes, 0);
  if (result != HID_OK) {
    DebugOutput(std::string(kindName.str()) + ": status read failed (" + std::to_string(result) +
                ")");
    return;
  }
  status[3] = commandTransport.linkMode.load() == 1 ? 1 : 0;
  if (powerControl != nullptr) powerControl->UpdatePowerStatus(status, kStatusBytes);
  if (mainWindow != nullptr) ::SendMessage(mainWindow, kDeviceStatusMessage, status[4], 0);
}

int CQuillmarUSBDevice::ReceiverLinkUp() {
  return commandTransport.IsOpen() && commandTransport.linkMode.load() == 1 &&
                 commandTransport.QueryLink()
             ? 1
             : 0;
}

#include <string>

#include "device/keyboard/CQuillmarKeyboardDevice.h"
#include "device/keyboard/KeyboardDeviceTables.h"
#include "device/keyboard/KeyboardParameterCodec.h"
#include "device/keyboard/KeyboardParameterTransfer.h"
#include "device/keys/KeyKindRow.h"
#include "platform/trace/DebugOutput.h"

void CQuillmarKeyboardDevice::ReadDeviceTables(int) {
  std::optional<KeyboardDeviceTables> tables = ReadKeyboardDeviceTables(commandTransport);
  if (!tables) return;
  deviceInfo = tables->deviceInfo;
  keyTableImage = tables->image;
  ledTable = tables->ledTable;
  BuildKeyLedMaps();
}

void CQuillmarKeyboardDevice::BuildKeyLedMaps() {
  keyPositionMap = BuildKeyPositionMap(KeyboardKeyRow, keyTableImage.bytes, keyTableImage.keyCount);
  keyLedMap = BuildKeyLedMap(keyPositionMap, ledTable, keyTableImage.keyCount);
}

int CQuillmarKeyboardDevice::ReadParameters(int& hardwareProfile, int) {
  const std::optional<KeyboardBlockRead> read = ReadKeyboardParameterBlock(commandTransport);
  if (!read) return 0;
  const KeyboardParameterReading reading =
      DecodeKeyboardParameters(read->block, read->hardwareProfile, modeCodeTable);
  parameterState.hardwareProfile = read->hardwareProfile;
  rawBlock = reading.raw;
  hardwareProfile = read->hardwareProfile;

  parameterState.brightness = reading.brightness;
  parameterState.speed = reading.speed;
  parameterState.colourful = reading.colourful;
  parameterState.red = reading.red;
  parameterState.green = reading.green;
  parameterState.blue = reading.blue;
  parameterState.customGroup = reading.customGroup;
  parameterState.zzccMode = reading.zzccMode;
  parameterState.direction = reading.direction;

  LightInfo info = GetLightInfo();
  const uint8_t before = info.SelectItem;
  if (reading.mode == kHostStreamedModeCode) {
    parameterState.mode = info.SelectItem;  // the host streams: the program's mode stays
  } else {
    parameterState.mode = reading.mode;
    info.SelectItem = reading.mode;
  }
  info.Light = reading.brightness;
  info.Speed = reading.speed;
  info.MultiColor = reading.colourful;
  info.Red = reading.red;
  info.Green = reading.green;
  info.Blue = reading.blue;
  info.ZZCCLedMode = reading.zzccMode;
  info.Fx = reading.direction;
  info.CustomGroup = reading.customGroup;
  SetLightInfo(info);
  if (info.SelectItem != before || info.SelectItem == kCustomColourMode) {
    SetUpMode(info.SelectItem, true);
  }

  // Key6Flag is word 1's low half; WFlag and WinFlag are word 2's halves.
  systemStages[1] = (systemStages[1] & 0xFFFF0000u) | reading.key6Flag;
  systemStages[2] = static_cast<uint32_t>(reading.winFlag) << 16 | reading.wFlag;
  profileData.SetSystemStages(systemStages[0], systemStages[1], systemStages[2]);
  profileData.SetLightInfo(info);
  SaveProfile();
  return 1;
}

int CQuillmarKeyboardDevice::WriteParameters(int profileSlot, int currentProfile, int, int, int) {
  if (!commandTransport.IsOpen()) return 0;
  const KeyboardParameterBlock block =
      EncodeKeyboardParameters(rawBlock, profileData.GetLightInfo(), profileData.GetSystemStages(),
                               currentProfile, modeCodeTable);
  return WriteKeyboardParameterBlock(commandTransport, block, profileSlot);
}

void CQuillmarKeyboardDevice::SetSystemStages(uint32_t word0, uint32_t word1, uint32_t word2) {
  systemStages = {word0, word1, word2};
  profileData.SetSystemStages(word0, word1, word2);
}

void CQuillmarKeyboardDevice::ReadDeviceStatus() { ReadStatus(); }

void CQuillmarKeyboardDevice::ReadStatus() { ReadStatusAndReport(); }

int CQuillmarKeyboardDevice::CheckWirelessLink() { return ReceiverLinkUp(); }

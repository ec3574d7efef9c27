#include <string>

#include "device/keys/KeyKindRow.h"
#include "device/keys/MacroWalk.h"
#include "storage/MacroFiles.h"
#include "device/mouse/CQuillmarMouseDevice.h"
#include "device/mouse/MouseParameterCodec.h"
#include "device/mouse/MouseTransfers.h"
#include "platform/trace/DebugOutput.h"

void CQuillmarMouseDevice::ReadDeviceTables(int) {
  std::optional<MouseDeviceTables> tables = ReadMouseDeviceTables(commandTransport);
  if (!tables) return;
  deviceInfo = tables->deviceInfo;
  keyTableImage = tables->image;
  keyPositionMap = BuildKeyPositionMap(MouseKeyRow, keyTableImage.bytes, keyTableImage.keyCount);
  dpiScale = MouseDpiScale::FromDeviceInfo(deviceInfo);
  ApplyDpiRanges();
}

int CQuillmarMouseDevice::ReadParameters(int& hardwareProfile, int) {
  commandTransport.SetLightSyncFlag(0);  // the mouse leaves the synchronised lighting
  const std::optional<MouseBlockRead> read = ReadMouseParameterBlock(commandTransport);
  if (!read) return 0;
  const MouseParameterReading reading =
      ParseMouseParameterBlock(read->block, read->hardwareProfile, modeCodeTable);
  parameterState.hardwareProfile = read->hardwareProfile;
  rawBlock = reading.raw;
  hardwareProfile = read->hardwareProfile;

  parameterState.mode = reading.mode;
  parameterState.brightness = reading.brightness;
  parameterState.speed = reading.speed;
  parameterState.multiColor = reading.multiColor;
  parameterState.red = reading.red;
  parameterState.green = reading.green;
  parameterState.blue = reading.blue;

  LightInfo info = GetLightInfo();
  info.SelectItem = reading.mode;
  info.Light = reading.brightness;
  info.Speed = reading.speed;
  info.MultiColor = reading.multiColor;
  info.Red = reading.red;
  info.Green = reading.green;
  info.Blue = reading.blue;
  CQuillmarUSBDevice::SetLightInfo(info);

  profileData.SetActiveDpiStage(reading.activeStage);
  profileData.SetLightInfo(info);
  SaveProfile();
  return 1;
}

int CQuillmarMouseDevice::WriteParameters(int profileSlot, int currentProfile, int constant,
                                          int screenWidth, int screenHeight) {
  const std::vector<DpiStage> stages = profileData.GetDpiStages();
  const std::vector<CorrectInfoEntry> corrections = profileData.GetCorrectInfo();
  MouseParameterSource source;
  source.stages = stages;
  source.systemStages = profileData.GetSystemStages();
  source.activeStage = profileData.GetActiveDpiStage();
  source.light = profileData.GetLightInfo();
  source.corrections = corrections;
  source.currentProfile = currentProfile;
  source.constant = constant;
  source.screenWidth = screenWidth;
  source.screenHeight = screenHeight;
  const MouseParameterBlock block = BuildMouseParameterBlock(source, modeCodeTable);
  return WriteMouseParameterBlock(commandTransport, block, profileSlot);
}

void CQuillmarMouseDevice::ReadDeviceStatus() { ReadStatusAndReport(); }

int CQuillmarMouseDevice::CheckWirelessLink() { return ReceiverLinkUp(); }

void CQuillmarMouseDevice::SetDpiStages(std::vector<DpiStage> stages) {
  dpiStages = stages;
  profileData.SetDpiStages(std::move(stages));
}

void CQuillmarMouseDevice::SetSystemStages(uint32_t word0, uint32_t word1, uint32_t word2) {
  systemStages = MouseSystemStages::FromWords({word0, word1, word2});
  profileData.SetSystemStages(word0, word1, word2);
}

std::vector<int> CQuillmarMouseDevice::GetMacroList() {
  return MacroListOf(keyList, MouseKeyRow, keyPositionMap, keyTableImage.keyCount,
                     ReadMacroCount(GetUserDataFolder()));
}

int CQuillmarMouseDevice::WriteKeyTable(int page, std::vector<KeyListEntry> keys) {
  const KeyDeviceState state{MouseKeyRow, deviceInfo, GetUserDataFolder()};
  return TransferKeyTable(commandTransport, state, keyTableImage, keyPositionMap, page,
                          std::move(keys));
}

int CQuillmarMouseDevice::WriteStoredKeyTable(int page) { return WriteKeyTable(page, keyList); }

int CQuillmarMouseDevice::WriteMacros(std::vector<int> macroIndexes) {
  const KeyDeviceState state{MouseKeyRow, deviceInfo, GetUserDataFolder()};
  return TransferMacros(commandTransport, state, macroIndexes);
}

int CQuillmarMouseDevice::WriteShootData() {
  const KeyDeviceState state{MouseKeyRow, deviceInfo, GetUserDataFolder()};
  return TransferShootData(commandTransport, state);
}

void CQuillmarMouseDevice::SetKeyAssignments(std::vector<KeyListEntry> keys) {
  keyList = std::move(keys);
  profileData.SetKeyList(keyList);
}

void CQuillmarMouseDevice::SetOtherProfileKeyAssignments(std::vector<KeyListEntry> keys) {
  profileData.SetOtherKeyList(keys);
}

void CQuillmarMouseDevice::SetSelectedKeyAssignment(KeyListEntry entry) {
  if (selectedKey < 0 || static_cast<size_t>(selectedKey) >= keyList.size()) return;
  // Pending until the user saves the keys: the profile keeps what the mouse holds.
  keyList[static_cast<size_t>(selectedKey)] = entry;
}

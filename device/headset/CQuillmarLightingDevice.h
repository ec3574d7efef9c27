#pragma once

#include <cstdint>

#include "device/CQuillmarUSBDevice.h"
#include "device/headset/LightingBlockLightEngine.h"
#include "device/headset/LightingParameterBlock.h"
#include "storage/CBasicProfiledata.h"

// What the mouse pad and the headset share: the 21-byte lighting block and
// its reads and writes, the lighting page (selector, profile and light
// panels), the panel lists, the profile paths and the lighting part of a
// profile. Each class gives its own profile data, light kind and container.
class CQuillmarLightingDevice : public CQuillmarUSBDevice {
 public:
  CQuillmarLightingDevice(int type, LightKind kind, const char* traceName);
  ~CQuillmarLightingDevice() override;

  int ApplyProfile() override;
  int ApplyLighting(const LightInfo& info) override;
  void ResyncFromDevice() override;
  void ReadDeviceStatus() override { ReadStatus(); }
  void LoadDefaultProfile() override;
  // Sends the stored block to profileSlot × 64. 0 when the transport is
  // closed, else 1 or the first failing result. Before the first write since
  // connection without a good read, the device's own bytes (direction and
  // 9-20) are read once into the block.
  int WriteParameters(int profileSlot, int, int, int, int) override;
  void LoadPanelLists() override;
  void UpdateProfilePaths() override;
  DuiLib::CDuiString GetProfilePath() override;
  int SaveProfile() override;
  void SetLightListIndex(int index) override;
  void SetLightInfo(LightInfo info) override;

  // The hardware profile and the block from the device: 1 when both reads
  // answered and the block was taken; 0 (block kept, traced) otherwise.
  int ReadParameters(int& hardwareProfile, int ignored);
  void ReadStatus();

  const LightingParameterBlock& GetParameterBlock() const { return parameterBlock; }

 protected:
  virtual CBasicProfiledata& Profile() = 0;
  // Lighting page steps: key and light buttons of the container, selector,
  // profile panel and light panel. False without a layout or container.
  bool BuildLightingPage(const char* containerName);
  // A new connection: the device's bytes are unknown again.
  void BeginConnection();
  void SetParameterBlock(const LightingParameterBlock& block);

  LightingParameterBlock parameterBlock{};
  LightingBlockModeSpeed blockModeSpeed;

 private:
  const char* traceName_;
  bool deviceBytesKnown_ = false;  // a good read since connection
  bool scratchReadTried_ = false;  // the one read before a first write
};

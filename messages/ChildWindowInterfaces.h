#pragma once

#include <cstdint>
#include <vector>

#include "device/tables/DeviceVersionInfo.h"
#include "dui/window/CWindowWnd.h"
#include "messages/IColorPickerWnd.h"
#include "storage/CMouseProfiledata.h"

class CHidTransport;

// What the main window asks of the modal windows it opens and of the mouse
// page whose DPI stage colour it edits. The settings window, the colour
// picker and the mouse page implement these; CMainWnd's factories make them.

class ISettingsWnd {
 public:
  virtual ~ISettingsWnd() = default;
  virtual DuiLib::CWindowWnd& Window() = 0;
  virtual void SetDPI(int dpi) = 0;
  // The window's outer size in screen pixels.
  virtual DuiLib::SIZE GetWindowSize() = 0;
  virtual void SetParentInfo(HWND parent, int languageIndex) = 0;
  virtual void SetDeviceVersionList(std::vector<DeviceVersionInfo> items) = 0;
};

// The selected mouse page, for its DPI stage colours.
class IDpiStagePage {
 public:
  virtual ~IDpiStagePage() = default;
  // Stages the device holds; stage numbers from 0 below this.
  virtual int GetDpiStageLimit() = 0;
  virtual uint32_t GetDpiStageColour(int stage) = 0;
  virtual void SetDpiStageColour(int stage, uint32_t colour) = 0;
  virtual std::vector<DpiStage> GetDpiStages() = 0;
  virtual void SetDpiStages(std::vector<DpiStage> stages) = 0;
  virtual int SaveProfile() = 0;
  virtual int WriteParameters(int slot, int currentProfile, int flag, int width, int height) = 0;
};

// One device-bar item, in position order, as the version rows read it.
struct DeviceVersionSource {
  int kindRow = -1;                          // kind index of the page's entry; -1 when none
  const CHidTransport* transport = nullptr;  // the page's command transport; null: no page
  bool itemVisible = false;
};

#pragma once

#include "platform/message/WinTypes.h"

namespace DuiLib {
class CPaintManagerUI;
}
class CQuillmarUSBDevice;

// What every action group asks of the main window that owns it: the page the
// user works on, the window's skin, and the parent of boxes and dialogs.
class ActionGroupOwner {
 public:
  // The device whose page is shown; null when none is.
  virtual CQuillmarUSBDevice* GetSelectedDevice() = 0;
  virtual DuiLib::CPaintManagerUI& Skin() = 0;
  virtual HWND OwnerHandle() const = 0;
  virtual int GetDPI() const = 0;

 protected:
  ~ActionGroupOwner() = default;
};

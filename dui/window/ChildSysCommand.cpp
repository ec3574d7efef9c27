#include "dui/window/ChildSysCommand.h"

#include "dui/window/IWindowHost.h"

namespace DuiLib {

LRESULT ResponseChildSysCommand(WindowImplBase& window, CControlUI* maxButton,
                                CControlUI* restoreButton, UINT uMsg, WPARAM wParam,
                                LPARAM lParam, BOOL& bHandled) {
  if (wParam == SC_CLOSE) {
    window.Close(0);
    bHandled = true;
    return 0;
  }
  const bool wasMaximized = window.GetHost() && window.GetHost()->IsMaximized();
  const LRESULT result = window.WindowImplBase::OnSysCommand(uMsg, wParam, lParam, bHandled);
  const bool maximized = window.GetHost() && window.GetHost()->IsMaximized();
  if (maximized != wasMaximized) {
    if (maxButton) maxButton->SetVisible(!maximized);
    if (restoreButton) restoreButton->SetVisible(maximized);
  }
  return result;
}

}  // namespace DuiLib

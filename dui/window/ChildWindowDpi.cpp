#include "dui/window/ChildWindowDpi.h"

#include "dui/core/CControlUI.h"
#include "platform/trace/DebugOutput.h"

namespace DuiLib {

int ChildWindowDpi(int dpi, std::string_view errorTrace) {
  if (dpi >= 48 && dpi <= 192 && dpi % 24 == 0) return dpi;
  DebugOutput(errorTrace);
  return 96;
}

void ApplyDpiChange(WindowImplBase& window, WPARAM wParam, LPARAM lParam) {
  CPaintManagerUI& pm = window.GetPaintManager();
  pm.SetDPI(LOWORD(wParam));
  pm.ResetDPIAssets();
  if (const auto* suggested = reinterpret_cast<const RECT*>(lParam); suggested && window.GetHost()) {
    window.GetHost()->SetClientSize(
        {suggested->right - suggested->left, suggested->bottom - suggested->top});
    pm.SetClientSize(window.GetHost()->GetClientSize());
  }
  if (CControlUI* root = pm.GetRoot()) root->NeedUpdate();
}

}  // namespace DuiLib

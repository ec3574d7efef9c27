#pragma once

#include "dui/core/CContainerUI.h"

namespace DuiLib {

// Children side by side: fixed widths first, the rest shared by the children
// without a width.
class CHorizontalLayoutUI : public CContainerUI {
 public:
  LPCTSTR GetClass() const override { return "HorizontalLayoutUI"; }
  void* GetInterface(const CDuiString& name) override;
  void SetPos(RECT rc, bool bNeedInvalidate = true) override;
};

}  // namespace DuiLib

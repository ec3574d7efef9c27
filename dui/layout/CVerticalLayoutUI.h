#pragma once

#include "dui/core/CContainerUI.h"

namespace DuiLib {

// Children one below another: fixed heights first, the rest shared by the
// children without a height.
class CVerticalLayoutUI : public CContainerUI {
 public:
  LPCTSTR GetClass() const override { return "VerticalLayoutUI"; }
  void* GetInterface(const CDuiString& name) override;
  void SetPos(RECT rc, bool bNeedInvalidate = true) override;
};

}  // namespace DuiLib

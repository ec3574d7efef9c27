#pragma once

#include "dui/control/CListElementUI.h"

// A row of the shared-profile list: a frame marks it while hot and not selected.
class CCloudShareListItemUI : public DuiLib::CListContainerElementUI {
 public:
  LPCTSTR GetClass() const override { return "CloudShareListItemUI"; }
  // The row's background, then a 1-px frame in the list's "itemlinecolor"
  // while hot and not selected.
  void PaintBkColor(DuiLib::HDC hDC) override;
};

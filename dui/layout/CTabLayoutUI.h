#pragma once

#include "dui/core/CContainerUI.h"

namespace DuiLib {

// Pages of which one shows; the others are hidden but stay in the tree, so
// their controls are still found by name.
class CTabLayoutUI : public CContainerUI {
 public:
  LPCTSTR GetClass() const override { return "TabLayoutUI"; }
  void* GetInterface(const CDuiString& name) override;

  bool Add(CControlUI* control) override;
  bool AddAt(CControlUI* control, int index) override;
  bool Remove(CControlUI* control, bool bDoNotDestroy = false) override;
  void RemoveAll() override;
  int GetCurSel() const { return m_iCurSel; }
  // False for an index outside the pages; nothing changes then.
  virtual bool SelectItem(int index);
  bool SelectItem(CControlUI* control);
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  void DoInit() override;

 private:
  int m_iCurSel = -1;
  int m_iInitSel = -1;
};

}  // namespace DuiLib

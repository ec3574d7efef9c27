#pragma once

#include "dui/control/CListElementUI.h"
#include "dui/core/CContainerUI.h"

namespace DuiLib {

// A drop-down choice of CListLabelElementUI items. The drop-down itself is the
// window layer's; here live the items, the selection and its notifications.
class CComboUI : public CContainerUI, public IListOwnerUI {
 public:
  LPCTSTR GetClass() const override { return "ComboUI"; }
  void* GetInterface(const CDuiString& name) override;
  UINT GetControlFlags() const override;
  CControlUI* AsControl() override { return this; }

  bool Add(CControlUI* control) override;
  bool AddAt(CControlUI* control, int index) override;
  bool Remove(CControlUI* control, bool bDoNotDestroy = false) override;
  bool RemoveAt(int index, bool bDoNotDestroy = false) override;
  void RemoveAll() override;
  bool SetItemIndex(CControlUI* control, int index) override;

  // The selected item's text.
  CDuiString GetText() const override;
  int GetCurSel() const override { return m_iCurSel; }
  // Selects and raises "itemselect" (wParam new, lParam old); -1 clears.
  bool SelectItem(int index, bool takeFocus = false, bool notify = true) override;
  // Selects with or without "itemselect".
  bool SelectItem1(int index, bool takeFocus = false, bool notify = true);
  bool IsDropped() const { return m_bDropped; }
  // Opens the drop-down; the window layer shows it.
  bool Activate() override;
  void CloseDropDown() { m_bDropped = false; }

  void SetPos(RECT rc, bool bNeedInvalidate = true) override;
  void DoEvent(TEventUI& event) override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  void PaintStatusImage(HDC hDC) override;
  void PaintText(HDC hDC) override;

 private:
  int m_iCurSel = -1;
  bool m_bDropped = false;
  SIZE m_szDropBox{0, 150};
};

}  // namespace DuiLib

#pragma once

#include "dui/control/CListElementUI.h"
#include "dui/core/CContainerUI.h"

namespace DuiLib {

class CComboWnd;

// A drop-down choice of CListLabelElementUI items. The drop-down itself is a
// popup window (CComboWnd); here live the items, the selection and its
// notifications.
class CComboUI : public CContainerUI, public IListOwnerUI {
 public:
  ~CComboUI() override;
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
  // Opens the drop-down window.
  bool Activate() override;
  // Closes the drop-down window, giving the items back at once.
  void CloseDropDown();
  // The drop-down window gave the items back.
  void DropDownClosed();
  SIZE GetDropBoxSize() const { return m_szDropBox; }

  void SetPos(RECT rc, bool bNeedInvalidate = true) override;
  void DoEvent(TEventUI& event) override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  // The items live in the drop-down: the combo paints and hit-tests only
  // itself, not the rectangles its items were last laid out at.
  bool DoPaint(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl) override;
  CControlUI* FindControl(FINDCONTROLPROC proc, void* data, UINT flags) override;
  void PaintStatusImage(HDC hDC) override;
  void PaintText(HDC hDC) override;

 private:
  int m_iCurSel = -1;
  bool m_bDropped = false;
  CComboWnd* m_pWindow = nullptr;
  SIZE m_szDropBox{0, 150};
};

}  // namespace DuiLib

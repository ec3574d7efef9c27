#pragma once

#include "dui/control/CListElementUI.h"
#include "dui/layout/CHorizontalLayoutUI.h"
#include "dui/layout/CVerticalLayoutUI.h"

namespace DuiLib {

class CListHeaderUI : public CHorizontalLayoutUI {
 public:
  LPCTSTR GetClass() const override { return "ListHeaderUI"; }
  void* GetInterface(const CDuiString& name) override;
};

class CListHeaderItemUI : public CLabelUI {
 public:
  LPCTSTR GetClass() const override { return "ListHeaderItemUI"; }
  void* GetInterface(const CDuiString& name) override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
};

// The scrolling column of rows inside a list.
class CListBodyUI : public CVerticalLayoutUI {
 public:
  LPCTSTR GetClass() const override { return "ListBodyUI"; }
};

// Rows under an optional header, one selected at most. A user pick raises
// "itemselect"; so does SelectItem from code unless told not to.
class CListUI : public CVerticalLayoutUI, public IListOwnerUI {
 public:
  CListUI();
  LPCTSTR GetClass() const override { return "ListUI"; }
  void* GetInterface(const CDuiString& name) override;
  UINT GetControlFlags() const override;
  CControlUI* AsControl() override { return this; }

  CListHeaderUI* GetHeader() const { return m_pHeader; }
  CListBodyUI* GetList() const { return m_pList; }

  // Rows (the header is not counted).
  CControlUI* GetItemAt(int index) const override;
  int GetItemIndex(CControlUI* control) const override;
  bool SetItemIndex(CControlUI* control, int index) override;
  int GetCount() const override;
  bool Add(CControlUI* control) override;
  bool AddAt(CControlUI* control, int index) override;
  bool Remove(CControlUI* control, bool bDoNotDestroy = false) override;
  bool RemoveAt(int index, bool bDoNotDestroy = false) override;
  void RemoveAll() override;

  int GetCurSel() const override { return m_iCurSel; }
  bool SelectItem(int index, bool takeFocus = false, bool notify = true) override;
  // Selects with "itemselect" and scrolls the row into view; never "itemactivate".
  bool SelectItemActivate(int index);
  using CVerticalLayoutUI::EnsureVisible;
  void EnsureVisible(int index);
  void Scroll(int dx, int dy);
  void LineUp() override;
  void LineDown() override;
  void HomeUp() override;
  void EndDown() override;
  void EnableScrollBar(bool vertical = true, bool horizontal = false) override;
  SIZE GetScrollPos() const override;
  SIZE GetScrollRange() const override;
  void SetScrollPos(SIZE pos) override;

  void DoEvent(TEventUI& event) override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;

 private:
  CListHeaderUI* m_pHeader = nullptr;
  CListBodyUI* m_pList = nullptr;
  int m_iCurSel = -1;
};

// The extended list of the skin; rows behave as in the plain list.
class CListExUI : public CListUI {
 public:
  LPCTSTR GetClass() const override { return "ListExUI"; }
  void* GetInterface(const CDuiString& name) override;
  // Prepares the list before rows are added by code; the rows here have no
  // in-place cell editors to hook up, so there is nothing to do.
  void InitListCtrl() {}
};

}  // namespace DuiLib

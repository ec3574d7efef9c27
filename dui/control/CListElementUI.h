#pragma once

#include <vector>

#include "dui/control/CLabelUI.h"
#include "dui/layout/CHorizontalLayoutUI.h"

namespace DuiLib {

class IListItemUI;
class IContainerUI;

// Numbers the rows of a list or combo by position.
void ReindexListItems(const IContainerUI& items);
// The next row from index in the direction of step that a user can pick
// (visible, enabled), or -1.
int NextSelectableItem(const IContainerUI& items, int index, int step);

// A list or combo that holds selectable rows.
class IListOwnerUI {
 public:
  virtual ~IListOwnerUI() = default;
  virtual int GetCurSel() const = 0;
  // notify: raise "itemselect" (wParam new index, lParam old) when it changes.
  virtual bool SelectItem(int index, bool takeFocus = false, bool notify = true) = 0;
  virtual CControlUI* AsControl() = 0;
};

class IListItemUI {
 public:
  virtual ~IListItemUI() = default;
  virtual int GetIndex() const = 0;
  virtual void SetIndex(int index) = 0;
  virtual IListOwnerUI* GetOwner() = 0;
  virtual void SetOwner(CControlUI* owner) = 0;
  virtual bool IsSelected() const = 0;
  // Marks the row; only the owner's SelectItem raises notifications.
  virtual bool Select(bool select = true, bool notify = true) = 0;
};

// Shared row behaviour: a press picks the row ("itemselect" from the owner),
// the release raises "itemclick", a double-click or Enter "itemactivate".
template <typename Base>
class CListItemBase : public Base, public IListItemUI {
 public:
  int GetIndex() const override { return m_iIndex; }
  void SetIndex(int index) override { m_iIndex = index; }
  IListOwnerUI* GetOwner() override { return m_pOwner; }
  void SetOwner(CControlUI* owner) override {
    m_pOwner = owner ? static_cast<IListOwnerUI*>(owner->GetInterface("IListOwner")) : nullptr;
  }
  bool IsSelected() const override { return m_bSelected; }
  bool Select(bool select = true, bool = true) override {
    m_bSelected = select;
    this->Invalidate();
    return true;
  }
  bool Activate() override {
    if (!CControlUI::Activate()) return false;
    this->Notify(DUI_MSGTYPE_ITEMACTIVATE);
    return true;
  }
  UINT GetControlFlags() const override { return UIFLAG_WANTRETURN; }
  bool IsHot() const { return m_bHot; }

  void DoEvent(TEventUI& event) override {
    if (!this->IsMouseEnabled() && event.Type > UIEVENT__FIRST && event.Type < UIEVENT_KEYDOWN) {
      if (m_pOwner) m_pOwner->AsControl()->DoEvent(event);
      return;
    }
    switch (event.Type) {
      case UIEVENT_BUTTONDOWN:
      case UIEVENT_RBUTTONDOWN:
        if (this->IsEnabled() && m_pOwner) m_pOwner->SelectItem(m_iIndex, true, true);
        return;
      case UIEVENT_BUTTONUP:
        if (this->IsEnabled()) this->Notify(DUI_MSGTYPE_ITEMCLICK);
        return;
      case UIEVENT_DBLCLICK:
        if (this->IsEnabled()) Activate();
        return;
      case UIEVENT_KEYDOWN:
        if (this->IsEnabled() && event.chKey == UIKEY_RETURN) {
          Activate();
          return;
        }
        break;
      case UIEVENT_MOUSEENTER:
        m_bHot = this->IsEnabled();
        this->Invalidate();
        return;
      case UIEVENT_MOUSELEAVE:
        m_bHot = false;
        this->Invalidate();
        return;
      case UIEVENT_SCROLLWHEEL:
        if (m_pOwner) m_pOwner->AsControl()->DoEvent(event);
        return;
      default:
        break;
    }
    Base::DoEvent(event);
  }

 protected:
  int m_iIndex = -1;
  bool m_bSelected = false;
  bool m_bHot = false;
  IListOwnerUI* m_pOwner = nullptr;
};

class CListElementUI : public CListItemBase<CControlUI> {
 public:
  LPCTSTR GetClass() const override { return "ListElementUI"; }
  void* GetInterface(const CDuiString& name) override;
};

// A one-text row: combo items and simple list rows.
class CListLabelElementUI : public CListItemBase<CLabelUI> {
 public:
  LPCTSTR GetClass() const override { return "ListLabelElementUI"; }
  void* GetInterface(const CDuiString& name) override;
  void PaintBkColor(HDC hDC) override;
  void PaintText(HDC hDC) override;
};

// A row with one text per column.
class CListTextElementUI : public CListLabelElementUI {
 public:
  using CListLabelElementUI::GetText;
  using CListLabelElementUI::SetText;
  LPCTSTR GetClass() const override { return "ListTextElementUI"; }
  void* GetInterface(const CDuiString& name) override;
  // Column texts; column 0 is also the row's text.
  CDuiString GetText(int column) const;
  void SetText(int column, const CDuiString& text);
  int GetColumnCount() const { return static_cast<int>(m_columns.size()); }

 private:
  std::vector<CDuiString> m_columns;
};

// A row that holds controls. A right-button release on it, after the press
// selected it, raises "itemactivate" (rows open context menus so).
class CListContainerElementUI : public CListItemBase<CHorizontalLayoutUI> {
 public:
  LPCTSTR GetClass() const override { return "ListContainerElementUI"; }
  void* GetInterface(const CDuiString& name) override;
  void DoEvent(TEventUI& event) override;
  void PaintBkColor(HDC hDC) override;
  bool CoversOpaquely(const RECT&) const override { return false; }
};

}  // namespace DuiLib

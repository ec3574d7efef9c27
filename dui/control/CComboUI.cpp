#include "dui/control/CComboUI.h"

#include "dui/core/CPaintManagerUI.h"
#include "dui/window/CComboWnd.h"

namespace DuiLib {

CComboUI::~CComboUI() { CloseDropDown(); }

void* CComboUI::GetInterface(const CDuiString& name) {
  if (name == "Combo") return this;
  if (name == "IListOwner") return static_cast<IListOwnerUI*>(this);
  return CContainerUI::GetInterface(name);
}

UINT CComboUI::GetControlFlags() const { return IsEnabled() ? UIFLAG_TABSTOP : 0; }

bool CComboUI::Add(CControlUI* control) { return AddAt(control, GetCount()); }

bool CComboUI::AddAt(CControlUI* control, int index) {
  CloseDropDown();  // the open drop-down holds the items as they were
  if (!CContainerUI::AddAt(control, index)) return false;
  if (auto* item = static_cast<IListItemUI*>(control->GetInterface("ListItem")))
    item->SetOwner(this);
  ReindexListItems(*this);
  if (m_iCurSel >= index) ++m_iCurSel;
  return true;
}

bool CComboUI::Remove(CControlUI* control, bool bDoNotDestroy) {
  const int index = GetItemIndex(control);
  if (index < 0) return false;
  return RemoveAt(index, bDoNotDestroy);
}

bool CComboUI::RemoveAt(int index, bool bDoNotDestroy) {
  if (!GetItemAt(index)) return false;
  CloseDropDown();
  if (index == m_iCurSel)
    m_iCurSel = -1;
  else if (index < m_iCurSel)
    --m_iCurSel;
  if (!CContainerUI::RemoveAt(index, bDoNotDestroy)) return false;
  ReindexListItems(*this);
  Invalidate();
  return true;
}

void CComboUI::RemoveAll() {
  CloseDropDown();
  m_iCurSel = -1;
  CContainerUI::RemoveAll();
  Invalidate();
}

bool CComboUI::SetItemIndex(CControlUI* control, int index) {
  CloseDropDown();
  CControlUI* selected = GetItemAt(m_iCurSel);
  if (!CContainerUI::SetItemIndex(control, index)) return false;
  ReindexListItems(*this);
  m_iCurSel = selected ? GetItemIndex(selected) : -1;
  return true;
}

CDuiString CComboUI::GetText() const {
  CControlUI* item = GetItemAt(m_iCurSel);
  return item ? item->GetText() : CControlUI::GetText();
}

bool CComboUI::SelectItem(int index, bool takeFocus, bool notify) {
  return SelectItem1(index, takeFocus, notify);
}

bool CComboUI::SelectItem1(int index, bool takeFocus, bool notify) {
  if (index == m_iCurSel) return true;
  if (index < -1 || index >= GetCount()) return false;
  IListItemUI* target = nullptr;
  if (index >= 0) {
    target = static_cast<IListItemUI*>(GetItemAt(index)->GetInterface("ListItem"));
    if (!target) return false;
  }
  const int old = m_iCurSel;
  if (CControlUI* previous = GetItemAt(old))
    if (auto* item = static_cast<IListItemUI*>(previous->GetInterface("ListItem")))
      item->Select(false, false);
  m_iCurSel = index;
  if (target) target->Select(true, false);
  if (takeFocus) SetFocus();
  Invalidate();
  // From the open drop-down the notification waits for the item's event to end:
  // a handler may refill the combo.
  if (notify && m_pManager)
    m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMSELECT, m_iCurSel, old, m_pWindow != nullptr);
  return true;
}

bool CComboUI::Activate() {
  if (!CControlUI::Activate()) return false;
  if (m_bDropped) return true;
  m_bDropped = true;
  m_pWindow = CComboWnd::Open(this);
  if (!m_pWindow) m_bDropped = false;
  Invalidate();
  return m_bDropped;
}

void CComboUI::CloseDropDown() {
  if (m_pWindow) m_pWindow->Release();  // calls DropDownClosed
  m_bDropped = false;
}

void CComboUI::DropDownClosed() {
  m_pWindow = nullptr;
  m_bDropped = false;
  Invalidate();
}

void CComboUI::SetPos(RECT rc, bool bNeedInvalidate) {
  // Items live in the drop-down, not in the combo's rectangle.
  CControlUI::SetPos(rc, bNeedInvalidate);
}

bool CComboUI::DoPaint(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl) {
  return CControlUI::DoPaint(hDC, rcPaint, pStopControl);
}

CControlUI* CComboUI::FindControl(FINDCONTROLPROC proc, void* data, UINT flags) {
  return CControlUI::FindControl(proc, data, flags);
}

void CComboUI::DoEvent(TEventUI& event) {
  if (!IsEnabled()) {
    CContainerUI::DoEvent(event);
    return;
  }
  switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
      Activate();
      return;
    case UIEVENT_BUTTONUP:
    case UIEVENT_MOUSEMOVE:
    case UIEVENT_DBLCLICK:
      return;
    case UIEVENT_KEYDOWN: {
      int next = -1;
      if (event.chKey == UIKEY_UP)
        next = NextSelectableItem(*this, m_iCurSel < 0 ? GetCount() : m_iCurSel, -1);
      else if (event.chKey == UIKEY_DOWN)
        next = NextSelectableItem(*this, m_iCurSel, 1);
      else if (event.chKey == UIKEY_RETURN || event.chKey == UIKEY_ESCAPE)
        CloseDropDown();
      if (next >= 0) SelectItem1(next, false, true);
      return;
    }
    case UIEVENT_SCROLLWHEEL: {
      if (m_pWindow) {  // from the drop-down's items: scroll the drop-down
        m_pWindow->Scroll(event.wParam == 0);
        return;
      }
      // Hidden items are skipped.
      const int next = event.wParam == 0 ? NextSelectableItem(*this, m_iCurSel, -1)
                                         : NextSelectableItem(*this, m_iCurSel, 1);
      if (next >= 0) SelectItem1(next, false, true);
      return;
    }
    case UIEVENT_KILLFOCUS:
      if (!m_pWindow) m_bDropped = false;  // the drop-down took the focus; it closes itself
      Invalidate();
      return;
    default:
      break;
  }
  CContainerUI::DoEvent(event);
}

void CComboUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  const auto is = [name](LPCTSTR candidate) { return EqualsNoCase(name, candidate); };
  SIZE size;
  if (is("dropboxsize")) {
    if (ParseUISize(value, size)) m_szDropBox = size;
  } else if (is("normalimage") || is("hotimage") || is("pushedimage") || is("focusedimage") ||
             is("disabledimage") || is("textpadding") || is("dropbox") || is("itemfont") ||
             is("itemalign") || is("itemtextcolor") || is("itembkcolor") ||
             is("itemselectedtextcolor") || is("itemselectedbkcolor") || is("itemhottextcolor") ||
             is("itemhotbkcolor") || is("itemtextpadding") || is("itemshowhtml") ||
             is("itembkimage") || is("itemselectedimage") || is("itemhotimage") ||
             is("itemendellipsis") || is("vscrollbar") || is("showshadow")) {
    AddCustomAttribute(name, value);  // looks, read when painting
  } else {
    CContainerUI::SetAttribute(name, value);
  }
}

}  // namespace DuiLib

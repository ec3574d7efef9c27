#include "dui/control/CListUI.h"

#include "dui/core/CPaintManagerUI.h"

namespace DuiLib {

void* CListHeaderUI::GetInterface(const CDuiString& name) {
  if (name == "ListHeader") return this;
  return CHorizontalLayoutUI::GetInterface(name);
}

void* CListHeaderItemUI::GetInterface(const CDuiString& name) {
  if (name == "ListHeaderItem") return this;
  return CLabelUI::GetInterface(name);
}

void CListHeaderItemUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  if (EqualsNoCase(name, "dragable") || EqualsNoCase(name, "sepwidth") ||
      EqualsNoCase(name, "normalimage") || EqualsNoCase(name, "hotimage") ||
      EqualsNoCase(name, "pushedimage") || EqualsNoCase(name, "sepimage"))
    return;  // looks of the drawing layer
  CLabelUI::SetAttribute(name, value);
}

CListUI::CListUI() {
  m_pHeader = new CListHeaderUI;
  m_pList = new CListBodyUI;
  m_pHeader->SetVisible(false);
  CVerticalLayoutUI::Add(m_pHeader);
  CVerticalLayoutUI::Add(m_pList);
}

void* CListUI::GetInterface(const CDuiString& name) {
  if (name == "List") return this;
  if (name == "IListOwner") return static_cast<IListOwnerUI*>(this);
  return CVerticalLayoutUI::GetInterface(name);
}

UINT CListUI::GetControlFlags() const { return UIFLAG_TABSTOP; }

CControlUI* CListUI::GetItemAt(int index) const { return m_pList->GetItemAt(index); }
int CListUI::GetItemIndex(CControlUI* control) const { return m_pList->GetItemIndex(control); }
int CListUI::GetCount() const { return m_pList->GetCount(); }

bool CListUI::SetItemIndex(CControlUI* control, int index) {
  CControlUI* selected = GetItemAt(m_iCurSel);
  if (!m_pList->SetItemIndex(control, index)) return false;
  ReindexListItems(*this);
  m_iCurSel = selected ? GetItemIndex(selected) : -1;
  return true;
}

bool CListUI::Add(CControlUI* control) {
  if (!control) return false;
  if (control->GetInterface("ListHeader")) {
    // A header from the layout replaces the empty one.
    auto* header = static_cast<CListHeaderUI*>(control->GetInterface("ListHeader"));
    const int at = CVerticalLayoutUI::GetItemIndex(m_pHeader);
    CVerticalLayoutUI::RemoveAt(at);
    m_pHeader = header;
    return CVerticalLayoutUI::AddAt(header, at);
  }
  if (control->GetInterface("ListHeaderItem")) {
    m_pHeader->SetVisible(true);
    return m_pHeader->Add(control);
  }
  return AddAt(control, GetCount());
}

bool CListUI::AddAt(CControlUI* control, int index) {
  if (!control || !m_pList->AddAt(control, index)) return false;
  auto* item = static_cast<IListItemUI*>(control->GetInterface("ListItem"));
  if (item) item->SetOwner(this);
  if (item && index == GetCount() - 1) {
    item->SetIndex(index);  // appended: the other rows keep their numbers
  } else {
    ReindexListItems(*this);
  }
  if (m_iCurSel >= index) ++m_iCurSel;
  return true;
}

bool CListUI::Remove(CControlUI* control, bool bDoNotDestroy) {
  const int index = GetItemIndex(control);
  if (index < 0) return false;
  return RemoveAt(index, bDoNotDestroy);
}

bool CListUI::RemoveAt(int index, bool bDoNotDestroy) {
  if (!GetItemAt(index)) return false;
  if (index == m_iCurSel)
    m_iCurSel = -1;
  else if (index < m_iCurSel)
    --m_iCurSel;
  if (!m_pList->RemoveAt(index, bDoNotDestroy)) return false;
  ReindexListItems(*this);
  return true;
}

void CListUI::RemoveAll() {
  m_iCurSel = -1;
  m_pList->RemoveAll();
}

bool CListUI::SelectItem(int index, bool takeFocus, bool notify) {
  if (index == m_iCurSel) return true;
  if (index < -1 || index >= GetCount()) return false;
  IListItemUI* target = nullptr;
  if (index >= 0) {
    CControlUI* control = GetItemAt(index);
    target = static_cast<IListItemUI*>(control->GetInterface("ListItem"));
    if (!target || !control->IsOwnVisible() || !control->IsEnabled()) return false;
  }
  const int old = m_iCurSel;
  if (CControlUI* previous = GetItemAt(old))
    if (auto* item = static_cast<IListItemUI*>(previous->GetInterface("ListItem")))
      item->Select(false, false);
  m_iCurSel = index;
  if (target) {
    target->Select(true, false);
    EnsureVisible(index);
  }
  if (takeFocus) SetFocus();
  if (notify && m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMSELECT, m_iCurSel, old);
  return true;
}

bool CListUI::SelectItemActivate(int index) {
  if (!SelectItem(index, true, true)) return false;
  EnsureVisible(index);
  return true;
}

void CListUI::EnsureVisible(int index) {
  CControlUI* control = GetItemAt(index);
  if (!control || !m_pManager) return;
  m_pManager->UpdateLayout();
  m_pList->EnsureVisible(control->GetPos());
}

void CListUI::Scroll(int dx, int dy) {
  const SIZE pos = m_pList->GetScrollPos();
  m_pList->SetScrollPos({pos.cx + dx, pos.cy + dy});
}

void CListUI::LineUp() { m_pList->LineUp(); }
void CListUI::LineDown() { m_pList->LineDown(); }
void CListUI::HomeUp() { m_pList->HomeUp(); }
void CListUI::EndDown() { m_pList->EndDown(); }

void CListUI::EnableScrollBar(bool vertical, bool horizontal) {
  m_pList->EnableScrollBar(vertical, horizontal);
}
SIZE CListUI::GetScrollPos() const { return m_pList->GetScrollPos(); }
SIZE CListUI::GetScrollRange() const { return m_pList->GetScrollRange(); }
void CListUI::SetScrollPos(SIZE pos) { m_pList->SetScrollPos(pos); }

void CListUI::DoEvent(TEventUI& event) {
  if (event.Type == UIEVENT_KEYDOWN && IsEnabled()) {
    switch (event.chKey) {
      case UIKEY_UP: {
        const int next = NextSelectableItem(*this, m_iCurSel < 0 ? GetCount() : m_iCurSel, -1);
        if (next >= 0) SelectItem(next, true, true);
        return;
      }
      case UIKEY_DOWN: {
        const int next = NextSelectableItem(*this, m_iCurSel, 1);
        if (next >= 0) SelectItem(next, true, true);
        return;
      }
      case UIKEY_RETURN:
        if (CControlUI* current = GetItemAt(m_iCurSel)) current->Activate();
        return;
      default:
        break;
    }
  }
  if (event.Type == UIEVENT_SCROLLWHEEL) {
    m_pList->WheelRows(event.wParam == 0);
    return;
  }
  CVerticalLayoutUI::DoEvent(event);
}

void CListUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  const auto is = [name](LPCTSTR candidate) { return EqualsNoCase(name, candidate); };
  if (is("header")) {
    m_pHeader->SetVisible(!EqualsNoCase(value, "hidden"));
  } else if (is("vscrollbar")) {
    EnableScrollBar(ParseUIBool(value), false);
  } else if (is("itemfont") || is("itemalign") || is("itemtextcolor") || is("itembkcolor") ||
             is("itemselectedtextcolor") || is("itemselectedbkcolor") || is("itemhottextcolor") ||
             is("itemhotbkcolor") || is("itemdisabledtextcolor") || is("itemlinecolor") ||
             is("itembkimage") || is("itemselectedimage") || is("itemhotimage") ||
             is("itemshowhtml") || is("itemtextpadding") || is("multiexpanding") ||
             is("itemendellipsis") || is("itemvalign") || is("itemshowrowline") ||
             is("itemshowcolumnline") || is("multiselect")) {
    AddCustomAttribute(name, value);  // item looks, read when painting
  } else {
    CVerticalLayoutUI::SetAttribute(name, value);
  }
}

void* CListExUI::GetInterface(const CDuiString& name) {
  if (name == "ListEx") return this;
  return CListUI::GetInterface(name);
}

}  // namespace DuiLib

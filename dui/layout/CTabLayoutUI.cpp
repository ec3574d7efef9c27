#include "dui/layout/CTabLayoutUI.h"

namespace DuiLib {

void* CTabLayoutUI::GetInterface(const CDuiString& name) {
  if (name == "TabLayout") return this;
  return CContainerUI::GetInterface(name);
}

bool CTabLayoutUI::Add(CControlUI* control) { return AddAt(control, GetCount()); }

bool CTabLayoutUI::AddAt(CControlUI* control, int index) {
  if (!CContainerUI::AddAt(control, index)) return false;
  if (m_iCurSel == -1 && control->IsOwnVisible()) {
    m_iCurSel = GetItemIndex(control);
  } else {
    if (index <= m_iCurSel) ++m_iCurSel;
    control->SetVisible(false);
  }
  return true;
}

bool CTabLayoutUI::Remove(CControlUI* control, bool bDoNotDestroy) {
  const int index = GetItemIndex(control);
  if (index < 0) return false;
  const bool wasSelected = index == m_iCurSel;
  if (!CContainerUI::Remove(control, bDoNotDestroy)) return false;
  if (wasSelected) {
    m_iCurSel = -1;
    if (GetCount() > 0) SelectItem(index > 0 ? index - 1 : 0);
  } else if (index < m_iCurSel) {
    --m_iCurSel;
  }
  return true;
}

void CTabLayoutUI::RemoveAll() {
  m_iCurSel = -1;
  CContainerUI::RemoveAll();
}

bool CTabLayoutUI::SelectItem(int index) {
  if (index < 0 || index >= GetCount()) return false;
  if (index == m_iCurSel) return true;
  m_iCurSel = index;
  // Show the new page before hiding the old, so focus moves off the old page
  // only because it is hidden.
  m_items[static_cast<size_t>(index)]->SetVisible(true);
  for (int i = 0; i < GetCount(); ++i)
    if (i != index) m_items[static_cast<size_t>(i)]->SetVisible(false);
  NeedParentUpdate();
  return true;
}

bool CTabLayoutUI::SelectItem(CControlUI* control) { return SelectItem(GetItemIndex(control)); }

void CTabLayoutUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  int number = 0;
  if (EqualsNoCase(name, "selectedid")) {
    if (ParseUIInt(value, number)) m_iInitSel = number;
  } else {
    CContainerUI::SetAttribute(name, value);
  }
}

void CTabLayoutUI::DoInit() {
  if (m_iInitSel >= 0) SelectItem(m_iInitSel);
  m_iInitSel = -1;
}

}  // namespace DuiLib

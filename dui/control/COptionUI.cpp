#include "dui/control/COptionUI.h"

#include "dui/core/CPaintManagerUI.h"
#include "dui/layout/CTabLayoutUI.h"

namespace DuiLib {

COptionUI::~COptionUI() {
  if (m_pManager && !m_sGroupName.IsEmpty()) m_pManager->RemoveOptionGroup(m_sGroupName, this);
}

void* COptionUI::GetInterface(const CDuiString& name) {
  if (name == "Option") return this;
  return CButtonUI::GetInterface(name);
}

void COptionUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
  if (m_pManager && m_pManager != manager && !m_sGroupName.IsEmpty())
    m_pManager->RemoveOptionGroup(m_sGroupName, this);
  CButtonUI::SetManager(manager, parent, init);
  if (init && manager && !m_sGroupName.IsEmpty()) manager->AddOptionGroup(m_sGroupName, this);
}

void COptionUI::SetGroup(const CDuiString& group) {
  if (group == m_sGroupName) return;
  if (m_pManager && !m_sGroupName.IsEmpty()) m_pManager->RemoveOptionGroup(m_sGroupName, this);
  m_sGroupName = group;
  if (m_pManager && !m_sGroupName.IsEmpty()) m_pManager->AddOptionGroup(m_sGroupName, this);
  Selected(m_bSelected, false);
}

void COptionUI::Selected(bool selected, bool notify) {
  const bool changed = m_bSelected != selected;
  m_bSelected = selected;
  if (selected && m_pManager && !m_sGroupName.IsEmpty()) {
    if (const auto* group = m_pManager->GetOptionGroup(m_sGroupName)) {
      const std::vector<CControlUI*> members =
          *group;  // deselecting may not change it, but be safe
      for (CControlUI* member : members) {
        if (member == this) continue;
        if (auto* option = static_cast<COptionUI*>(member->GetInterface("Option")))
          option->Selected(false, false);
      }
    }
  }
  if (!changed) return;
  if (selected) SelectBoundTab();
  Invalidate();
  if (notify) Notify(DUI_MSGTYPE_SELECTCHANGED);
}

void COptionUI::SelectBoundTab() {
  if (!m_pManager || m_sBindTabLayoutName.IsEmpty() || m_iBindTabIndex < 0) return;
  CControlUI* control = m_pManager->FindControl(m_sBindTabLayoutName);
  if (auto* tab =
          control ? static_cast<CTabLayoutUI*>(control->GetInterface("TabLayout")) : nullptr)
    tab->SelectItem(m_iBindTabIndex);
}

bool COptionUI::Activate() {
  if (!CButtonUI::Activate()) return false;
  if (!m_sGroupName.IsEmpty()) {
    if (!m_bSelected) Selected(true, true);  // a selected grouped option stays as it is
  } else {
    Selected(!m_bSelected, true);
  }
  return true;
}

void COptionUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  const auto is = [name](LPCTSTR candidate) { return EqualsNoCase(name, candidate); };
  DWORD color = 0;
  int number = 0;
  if (is("group"))
    SetGroup(value);
  else if (is("selected"))
    Selected(ParseUIBool(value), false);
  else if (is("selectedimage"))
    SetSelectedImage(value);
  else if (is("selectedhotimage"))
    m_sSelectedHotImage = value;
  else if (is("selectedtextcolor")) {
    if (ParseUIColor(value, color)) SetSelectedTextColor(color);
  } else if (is("selectedbkcolor")) {
    if (ParseUIColor(value, color)) m_dwSelectedBkColor = color;
  } else if (is("bindtablayoutname"))
    BindTabLayoutName(value);
  else if (is("bindtabindex")) {
    if (ParseUIInt(value, number)) BindTabIndex(number);
  } else if (is("selectedforeimage") || is("selectedpushedimage")) {
    // further looks of the drawing layer
  } else {
    CButtonUI::SetAttribute(name, value);
  }
}

void* CCheckBoxUI::GetInterface(const CDuiString& name) {
  if (name == "CheckBox") return this;
  return COptionUI::GetInterface(name);
}

bool CCheckBoxUI::Activate() {
  const bool before = IsSelected();
  if (!COptionUI::Activate()) return false;
  if (IsSelected() != before) Notify(DUI_MSGTYPE_CHECKCLICK);
  return true;
}

}  // namespace DuiLib

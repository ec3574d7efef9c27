#include "dui/control/CListElementUI.h"

#include "dui/core/CContainerUI.h"

namespace DuiLib {

void ReindexListItems(const IContainerUI& items) {
  for (int i = 0; i < items.GetCount(); ++i)
    if (auto* item = static_cast<IListItemUI*>(items.GetItemAt(i)->GetInterface("ListItem")))
      item->SetIndex(i);
}

int NextSelectableItem(const IContainerUI& items, int index, int step) {
  for (int i = index + step; i >= 0 && i < items.GetCount(); i += step) {
    CControlUI* control = items.GetItemAt(i);
    if (control->IsOwnVisible() && control->IsEnabled() && control->GetInterface("ListItem"))
      return i;
  }
  return -1;
}

void* CListElementUI::GetInterface(const CDuiString& name) {
  if (name == "ListItem") return static_cast<IListItemUI*>(this);
  if (name == "ListElement") return this;
  return CControlUI::GetInterface(name);
}

void* CListLabelElementUI::GetInterface(const CDuiString& name) {
  if (name == "ListItem") return static_cast<IListItemUI*>(this);
  if (name == "ListLabelElement") return this;
  return CLabelUI::GetInterface(name);
}

void* CListTextElementUI::GetInterface(const CDuiString& name) {
  if (name == "ListTextElement") return this;
  return CListLabelElementUI::GetInterface(name);
}

CDuiString CListTextElementUI::GetText(int column) const {
  if (column < 0 || column >= static_cast<int>(m_columns.size())) return CDuiString();
  return m_columns[static_cast<size_t>(column)];
}

void CListTextElementUI::SetText(int column, const CDuiString& text) {
  if (column < 0 || column > 255) return;
  if (column >= static_cast<int>(m_columns.size()))
    m_columns.resize(static_cast<size_t>(column) + 1);
  m_columns[static_cast<size_t>(column)] = text;
  if (column == 0) CListLabelElementUI::SetText(text);
  Invalidate();
}

void* CListContainerElementUI::GetInterface(const CDuiString& name) {
  if (name == "ListItem") return static_cast<IListItemUI*>(this);
  if (name == "ListContainerElement") return this;
  return CHorizontalLayoutUI::GetInterface(name);
}

void CListContainerElementUI::DoEvent(TEventUI& event) {
  if (event.Type == UIEVENT_RBUTTONUP && IsEnabled() && IsMouseEnabled()) {
    if (IsSelected()) Activate();
    return;
  }
  CListItemBase<CHorizontalLayoutUI>::DoEvent(event);
}

}  // namespace DuiLib

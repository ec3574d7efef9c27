#include "dui/control/CListElementUI.h"

namespace DuiLib {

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

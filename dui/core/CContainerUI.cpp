#include "dui/core/CContainerUI.h"

#include <algorithm>

#include "dui/core/CPaintManagerUI.h"
#include "dui/core/DesktopWheel.h"

namespace DuiLib {

CContainerUI::~CContainerUI() {
  const std::vector<CControlUI*> items = std::move(m_items);
  m_items.clear();
  if (m_bAutoDestroy)
    for (CControlUI* item : items) delete item;
}

void* CContainerUI::GetInterface(const CDuiString& name) {
  if (name == "IContainer") return static_cast<IContainerUI*>(this);
  if (name == "Container") return static_cast<CContainerUI*>(this);
  return CControlUI::GetInterface(name);
}

CControlUI* CContainerUI::GetItemAt(int index) const {
  if (index < 0 || index >= static_cast<int>(m_items.size())) return nullptr;
  return m_items[static_cast<size_t>(index)];
}

int CContainerUI::GetItemIndex(CControlUI* control) const {
  const auto it = std::find(m_items.begin(), m_items.end(), control);
  return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

bool CContainerUI::SetItemIndex(CControlUI* control, int index) {
  const int from = GetItemIndex(control);
  if (from < 0 || index < 0 || index >= static_cast<int>(m_items.size())) return false;
  m_items.erase(m_items.begin() + from);
  m_items.insert(m_items.begin() + index, control);
  NeedUpdate();
  return true;
}

int CContainerUI::GetCount() const { return static_cast<int>(m_items.size()); }

bool CContainerUI::Add(CControlUI* control) {
  // Not the virtual AddAt: lists add their own parts through here.
  return CContainerUI::AddAt(control, static_cast<int>(m_items.size()));
}

bool CContainerUI::AddAt(CControlUI* control, int index) {
  if (!control || index < 0 || index > static_cast<int>(m_items.size())) return false;
  // A child of this container is already one of its items (long lists are
  // built by appending, so no search otherwise).
  if (control->GetParent() == this &&
      std::find(m_items.begin(), m_items.end(), control) != m_items.end())
    return false;
  for (CControlUI* c = this; c; c = c->GetParent())
    if (c == control) return false;  // a control cannot hold itself
  m_items.insert(m_items.begin() + index, control);
  if (m_pManager) {
    m_pManager->InitControls(control, this);
  } else {
    control->SetManager(nullptr, this, false);
  }
  if (IsVisible()) NeedUpdate();
  return true;
}

bool CContainerUI::Remove(CControlUI* control, bool bDoNotDestroy) {
  const int index = GetItemIndex(control);
  if (index < 0) return false;
  return RemoveAt(index, bDoNotDestroy);
}

bool CContainerUI::RemoveAt(int index, bool bDoNotDestroy) {
  CControlUI* control = GetItemAt(index);
  if (!control) return false;
  Detach(control, !bDoNotDestroy && m_bAutoDestroy);
  NeedUpdate();
  return true;
}

void CContainerUI::RemoveAll() {
  while (!m_items.empty()) Detach(m_items.back(), m_bAutoDestroy);
  m_szScrollPos = {};
  NeedUpdate();
}

void CContainerUI::Detach(CControlUI* control, bool destroy) {
  CPaintManagerUI* manager = m_pManager;
  // Focus, names and timers are dropped while the control is still whole, so
  // "killfocus" handlers may read it.
  if (manager) manager->ReapObjects(control);
  // From the end: RemoveAll detaches the last item.
  const auto found = std::find(m_items.rbegin(), m_items.rend(), control);
  if (found == m_items.rend()) return;  // a handler removed it meanwhile
  m_items.erase(std::next(found).base());
  control->SetManager(nullptr, nullptr, false);
  if (!destroy) return;
  if (manager && manager->IsDispatching()) {
    manager->AddDelayedCleanup(control);
  } else {
    delete control;
  }
}

void CContainerUI::SetInset(RECT inset) {
  m_rcInset = inset;
  NeedUpdate();
}
void CContainerUI::SetChildPadding(int padding) {
  m_iChildPadding = padding;
  NeedUpdate();
}
void CContainerUI::SetChildAlign(UINT align) {
  m_iChildAlign = align;
  NeedUpdate();
}
void CContainerUI::SetChildVAlign(UINT align) {
  m_iChildVAlign = align;
  NeedUpdate();
}

CControlUI* CContainerUI::FindSubControl(const CDuiString& name) {
  if (m_sName == name) return this;
  for (CControlUI* item : m_items) {
    if (item->GetName() == name) return item;
    if (auto* container = static_cast<CContainerUI*>(item->GetInterface("Container")))
      if (CControlUI* found = container->FindSubControl(name)) return found;
  }
  return nullptr;
}

void CContainerUI::EnableScrollBar(bool vertical, bool horizontal) {
  m_bVScroll = vertical;
  m_bHScroll = horizontal;
  NeedUpdate();
}

void CContainerUI::SetScrollPos(SIZE pos) {
  pos.cx = std::clamp(pos.cx, 0L, m_szScrollRange.cx);
  pos.cy = std::clamp(pos.cy, 0L, m_szScrollRange.cy);
  if (pos.cx == m_szScrollPos.cx && pos.cy == m_szScrollPos.cy) return;
  m_szScrollPos = pos;
  SetPos(m_rcItem, true);
}

void CContainerUI::LineUp() { SetScrollPos({m_szScrollPos.cx, m_szScrollPos.cy - m_iScrollLine}); }

void CContainerUI::LineDown() {
  SetScrollPos({m_szScrollPos.cx, m_szScrollPos.cy + m_iScrollLine});
}

void CContainerUI::WheelRows(bool up) {
  int row = m_iScrollLine;
  for (int i = 0; i < GetCount(); ++i) {
    CControlUI* child = GetItemAt(i);
    if (child == nullptr || !child->IsVisible()) continue;
    row = std::max(1, static_cast<int>(child->GetPos().bottom - child->GetPos().top));
    break;
  }
  const int step = row * DesktopWheelRows();
  SetScrollPos({m_szScrollPos.cx, m_szScrollPos.cy + (up ? -step : step)});
}

void CContainerUI::HomeUp() { SetScrollPos({m_szScrollPos.cx, 0}); }

void CContainerUI::EndDown() { SetScrollPos({m_szScrollPos.cx, m_szScrollRange.cy}); }

void CContainerUI::EnsureVisible(const RECT& rc) {
  const RECT view = ContentRect();
  long dy = 0;
  if (rc.top < view.top)
    dy = rc.top - view.top;
  else if (rc.bottom > view.bottom)
    dy = std::min(rc.bottom - view.bottom, rc.top - view.top);
  long dx = 0;
  if (rc.left < view.left)
    dx = rc.left - view.left;
  else if (rc.right > view.right)
    dx = std::min(rc.right - view.right, rc.left - view.left);
  if (dx || dy) SetScrollPos({m_szScrollPos.cx + dx, m_szScrollPos.cy + dy});
}

void CContainerUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
  for (CControlUI* item : m_items) item->SetManager(manager, this, init);
  CControlUI::SetManager(manager, parent, init);
}

RECT CContainerUI::ContentRect() const {
  return {m_rcItem.left + m_rcInset.left, m_rcItem.top + m_rcInset.top,
          m_rcItem.right - m_rcInset.right, m_rcItem.bottom - m_rcInset.bottom};
}

void CContainerUI::SetContentSize(SIZE content) {
  const RECT view = ContentRect();
  m_szScrollRange.cx = m_bHScroll ? std::max(0L, content.cx - view.Width()) : 0;
  m_szScrollRange.cy = m_bVScroll ? std::max(0L, content.cy - view.Height()) : 0;
  m_szScrollPos.cx = std::clamp(m_szScrollPos.cx, 0L, m_szScrollRange.cx);
  m_szScrollPos.cy = std::clamp(m_szScrollPos.cy, 0L, m_szScrollRange.cy);
}

void CContainerUI::SetFloatPos(CControlUI* child) {
  const SIZE xy = child->GetFixedXY();
  const RECT padding = child->GetPadding();
  RECT rc;
  rc.left = m_rcItem.left + xy.cx + padding.left;
  rc.top = m_rcItem.top + xy.cy + padding.top;
  rc.right = rc.left + child->GetFixedWidth();
  rc.bottom = rc.top + child->GetFixedHeight();
  child->SetPos(rc, false);
}

void CContainerUI::SetPos(RECT rc, bool bNeedInvalidate) {
  CControlUI::SetPos(rc, bNeedInvalidate);
  const RECT content = ContentRect();
  for (CControlUI* item : m_items) {
    if (!item->IsOwnVisible()) continue;
    if (item->IsFloat()) {
      SetFloatPos(item);
      continue;
    }
    const RECT padding = item->GetPadding();
    RECT child{content.left + padding.left, content.top + padding.top,
               content.right - padding.right, content.bottom - padding.bottom};
    if (item->GetFixedWidth() > 0) child.right = child.left + item->GetFixedWidth();
    if (item->GetFixedHeight() > 0) child.bottom = child.top + item->GetFixedHeight();
    item->SetPos(child, false);
  }
}

void CContainerUI::DoEvent(TEventUI& event) {
  if (event.Type == UIEVENT_SCROLLWHEEL && (m_bVScroll && m_szScrollRange.cy > 0)) {
    if (event.wParam == 0)
      LineUp();
    else
      LineDown();
    return;
  }
  CControlUI::DoEvent(event);
}

void CContainerUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  const auto is = [name](LPCTSTR candidate) { return EqualsNoCase(name, candidate); };
  RECT rect;
  int number = 0;
  if (is("inset")) {
    if (ParseUIRect(value, rect)) SetInset(rect);
  } else if (is("childpadding")) {
    if (ParseUIInt(value, number)) SetChildPadding(number);
  } else if (is("childalign")) {
    const CDuiString v(value ? value : "");
    SetChildAlign(v == "center" ? DT_CENTER : v == "right" ? DT_RIGHT : DT_LEFT);
  } else if (is("childvalign")) {
    const CDuiString v(value ? value : "");
    SetChildVAlign(v == "vcenter" ? DT_VCENTER : v == "bottom" ? DT_BOTTOM : DT_TOP);
  } else if (is("mousechild")) {
    SetMouseChildEnabled(ParseUIBool(value));
  } else if (is("vscrollbar")) {
    EnableScrollBar(ParseUIBool(value), m_bHScroll);
  } else if (is("hscrollbar")) {
    EnableScrollBar(m_bVScroll, ParseUIBool(value));
  } else if (is("autodestroy")) {
    SetAutoDestroy(ParseUIBool(value));
  } else if (is("vscrollbarstyle") || is("hscrollbarstyle") || is("scrollstepsize")) {
    // scroll bar looks belong to the drawing layer
  } else {
    CControlUI::SetAttribute(name, value);
  }
}

CControlUI* CContainerUI::FindControl(FINDCONTROLPROC proc, void* data, UINT flags) {
  if ((flags & UIFIND_VISIBLE) && !IsVisible()) return nullptr;
  if ((flags & UIFIND_ENABLED) && !IsEnabled()) return nullptr;
  if ((flags & UIFIND_HITTEST) && !m_rcItem.Contains(*static_cast<const POINT*>(data)))
    return nullptr;
  if ((flags & UIFIND_HITTEST) && !m_bMouseEnabled) return nullptr;
  if (flags & UIFIND_ME_FIRST) {
    if (CControlUI* found = proc(this, data)) return found;
  }
  if (!(flags & UIFIND_HITTEST) || m_bMouseChildEnabled) {
    if (flags & UIFIND_TOP_FIRST) {
      for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
        if (CControlUI* found = (*it)->FindControl(proc, data, flags)) return found;
    } else {
      for (CControlUI* item : m_items)
        if (CControlUI* found = item->FindControl(proc, data, flags)) return found;
    }
  }
  if (flags & UIFIND_ME_FIRST) return nullptr;
  return proc(this, data);
}

}  // namespace DuiLib

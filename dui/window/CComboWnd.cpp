#include "dui/window/CComboWnd.h"

#include <algorithm>
#include <cmath>

#include "dui/control/CComboUI.h"
#include "dui/layout/CVerticalLayoutUI.h"
#include "platform/message/Window.h"
#include "platform/trace/DebugOutput.h"

namespace DuiLib {
namespace {

constexpr int kDefaultItemHeight = 24;
constexpr const char* kDefaultLook =
    "bkcolor=\"#FF262A31\" bordercolor=\"#FF3A3F49\" bordersize=\"1\"";

}  // namespace

CComboWnd* CComboWnd::Open(CComboUI* owner) {
  CPaintManagerUI* manager = owner ? owner->GetManager() : nullptr;
  if (!manager) return nullptr;
  auto* window = new CComboWnd(owner);
  bool finished = false;  // WM_NCDESTROY deletes a window that got a handle
  window->m_pFinished = &finished;
  // The drop-down carries its window's title, so the desktop never shows a class name.
  const std::string title = platform::GetWindowTitle(manager->GetPaintWindow());
  if (!window->Create(manager->GetPaintWindow(), title.c_str())) {
    DebugOutput("skin: no drop-down window for combo " + owner->GetName().str() + "\n");
    if (!finished) delete window;
    return nullptr;
  }
  window->m_pFinished = nullptr;
  window->ShowWindow(true, true);
  return window;
}

RECT CComboWnd::CalcDropRect(RECT anchor, SIZE size, RECT work) {
  const long roomBelow = work.bottom - anchor.bottom;
  const long roomAbove = anchor.top - work.top;
  long top = anchor.bottom;
  if (size.cy > roomBelow && roomAbove > roomBelow) top = anchor.top - size.cy;
  top = std::clamp(top, work.top, std::max(work.top, work.bottom - size.cy));
  const long left = std::clamp(anchor.left, work.left, std::max(work.left, work.right - size.cx));
  return {left, top, left + size.cx, top + size.cy};
}

bool CComboWnd::Build() {
  CPaintManagerUI* ownerManager = m_pOwner->GetManager();
  m_pm.Init(m_hWnd, GetWindowClassName());
  m_pm.CopyFontsFrom(*ownerManager);
  m_pm.SetDPI(ownerManager->GetDPIObj()->GetDPI());
  m_pLayout = new CVerticalLayoutUI;
  m_pLayout->SetAutoDestroy(false);  // the items are the combo's
  const CDuiString look = m_pOwner->GetCustomAttribute("dropbox");
  m_pLayout->ApplyAttributeList(look.IsEmpty() ? CDuiString(kDefaultLook) : look);
  m_pm.AttachDialog(m_pLayout);
  m_pm.AddNotifier(this);

  const RECT inset = m_pLayout->GetInset();
  long height = inset.top + inset.bottom;
  CControlUI* selected = nullptr;
  for (int i = 0; i < m_pOwner->GetCount(); ++i) {
    CControlUI* item = m_pOwner->GetItemAt(i);
    if (item->GetFixedHeight() <= 0) item->SetFixedHeight(kDefaultItemHeight);
    if (item->IsOwnVisible()) height += item->GetFixedHeight();
    if (i == m_pOwner->GetCurSel()) selected = item;
  }
  // Added after the heights are read: adding moves each item to this window.
  for (int i = 0; i < m_pOwner->GetCount(); ++i) m_pLayout->Add(m_pOwner->GetItemAt(i));

  const SIZE box = m_pOwner->GetDropBoxSize();
  const RECT combo = m_pOwner->GetPos();
  SIZE size{box.cx > 0 ? box.cx : combo.right - combo.left, height};
  if (box.cy > 0 && size.cy > box.cy) {
    size.cy = box.cy;
    m_pLayout->EnableScrollBar(true);
  }
  GetHost()->SetClientSize(size);
  m_pm.SetClientSize(size);
  GetHost()->SetPopup(true);

  // Under the combo, in screen pixels of the owner's window.
  const double scale = ownerManager->GetDPIObj()->GetDPI() / 96.0;
  CWindowWnd* ownerWindow = FromHandle(ownerManager->GetPaintWindow());
  const RECT origin =
      ownerWindow && ownerWindow->GetHost() ? ownerWindow->GetHost()->GetScreenRect() : RECT{};
  const auto px = [scale](long units) { return std::lround(units * scale); };
  const RECT anchor{origin.left + px(combo.left), origin.top + px(combo.top),
                    origin.left + px(combo.right), origin.top + px(combo.bottom)};
  const RECT placed = CalcDropRect(anchor, {px(size.cx), px(size.cy)}, GetHost()->GetWorkArea());
  GetHost()->MoveTo({placed.left, placed.top});
  if (selected) {
    m_pm.SetFocus(selected);
    m_pLayout->SetPos({0, 0, size.cx, size.cy}, false);
    m_pLayout->EnsureVisible(selected->GetPos());
  }
  return true;
}

void CComboWnd::ReturnItems() {
  if (!m_pLayout || !m_pOwner) return;
  m_pLayout->RemoveAll();  // not destroyed: the layout does not own them
  for (int i = 0; i < m_pOwner->GetCount(); ++i) {
    CControlUI* item = m_pOwner->GetItemAt(i);
    item->SetManager(m_pOwner->GetManager(), m_pOwner, false);
  }
  m_pOwner->DropDownClosed();
  m_pOwner = nullptr;
}

void CComboWnd::Scroll(bool up) {
  if (m_pLayout) m_pLayout->WheelRows(up);
}

void CComboWnd::Release() {
  ReturnItems();
  Close(IDCANCEL);
}

void CComboWnd::Notify(TNotifyUI& msg) {
  // A click on an item picked it (the combo selected it on the press).
  if (msg.sType == DUI_MSGTYPE_ITEMCLICK || msg.sType == DUI_MSGTYPE_ITEMACTIVATE) Close(IDOK);
}

LRESULT CComboWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_CREATE) return m_pOwner && Build() ? 0 : -1;
  if (uMsg == WM_DESTROY) ReturnItems();
  return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

void CComboWnd::OnFinalMessage(HWND) {
  if (m_pFinished) *m_pFinished = true;
  delete this;
}

}  // namespace DuiLib

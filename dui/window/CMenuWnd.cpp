#include "dui/window/CMenuWnd.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/message/MessageQueue.h"
#include "platform/message/Window.h"
#include "platform/trace/DebugOutput.h"

namespace DuiLib {
namespace {

std::vector<CMenuWnd*>& OpenMenus() {
  static std::vector<CMenuWnd*> menus;
  return menus;
}

// Records posted and not yet freed, by the window they went to. A record the
// receiver never frees goes with its window.
std::multimap<HWND, MenuCmd*>& PostedRecords() {
  static std::multimap<HWND, MenuCmd*> records;
  return records;
}

}  // namespace

void* CMenuElementUI::GetInterface(const CDuiString& name) {
  if (name == "MenuElement") return this;
  return CListContainerElementUI::GetInterface(name);
}

void CMenuElementUI::DoEvent(TEventUI& event) {
  // A release on the item chooses it.
  if (event.Type == UIEVENT_BUTTONUP && IsEnabled()) {
    Notify(DUI_MSGTYPE_ITEMCLICK);
    return;
  }
  CListContainerElementUI::DoEvent(event);
  if (event.Type == UIEVENT_MOUSEENTER && IsEnabled())
    Notify(DUI_MSGTYPE_MOUSEENTER);  // submenus open on hover
}

void CMenuElementUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  if (EqualsNoCase(name, "checkitem"))
    SetCheckItem(ParseUIBool(value));
  else if (EqualsNoCase(name, "checked") || EqualsNoCase(name, "ischeck"))
    SetChecked(ParseUIBool(value));
  else if (EqualsNoCase(name, "icon"))
    m_sIcon = value;
  else if (EqualsNoCase(name, "linetype") || EqualsNoCase(name, "expland"))
    return;  // looks of the drawing layer
  else
    CListContainerElementUI::SetAttribute(name, value);
}

void* CMenuUI::GetInterface(const CDuiString& name) {
  if (name == "Menu") return this;
  return CListUI::GetInterface(name);
}

CMenuWnd* CMenuWnd::CreateMenu(CMenuElementUI* pOwner, const CDuiString& xml, POINT point,
                               CPaintManagerUI* pMainPaintManager,
                               std::map<CDuiString, bool>* pMenuCheckInfo, DWORD dwAlignment) {
  auto* menu = new CMenuWnd;
  menu->m_sXml = xml;
  menu->m_ptBase = point;
  menu->m_dwAlignment = dwAlignment;
  menu->m_pCheckInfo = pMenuCheckInfo;
  menu->m_hOwner = pMainPaintManager ? pMainPaintManager->GetPaintWindow() : nullptr;
  if (pMainPaintManager) menu->m_nDpi = pMainPaintManager->GetDPIObj()->GetDPI();
  if (pOwner) menu->m_sOwnerItem = pOwner->GetName();
  OpenMenus().push_back(menu);
  // A menu carries its owner's title, so the desktop never shows a class name.
  if (!menu->Create(menu->m_hOwner, platform::GetWindowTitle(menu->m_hOwner).c_str())) {
    // Creation failed before the window existed: nothing will delete it later.
    if (IsMenuOpen(menu)) delete menu;
    return nullptr;
  }
  menu->ShowWindow(true);
  return menu;
}

void CMenuWnd::DestroyMenu() {
  const std::vector<CMenuWnd*> menus = OpenMenus();
  for (CMenuWnd* menu : menus)
    if (IsMenuOpen(menu)) menu->Close(IDCANCEL);
}

bool CMenuWnd::IsMenuOpen(const CMenuWnd* menu) {
  const auto& menus = OpenMenus();
  return std::find(menus.begin(), menus.end(), menu) != menus.end();
}

bool CMenuWnd::FreeCommand(MenuCmd* record) {
  auto& records = PostedRecords();
  for (auto it = records.begin(); it != records.end(); ++it) {
    if (it->second != record) continue;
    delete record;
    records.erase(it);
    return true;
  }
  if (record) DebugOutput("skin: menu record freed twice or never posted\n");
  return false;
}

void CMenuWnd::ReleaseCommandsFor(HWND owner) {
  auto& records = PostedRecords();
  const auto [first, last] = records.equal_range(owner);
  for (auto it = first; it != last; ++it) delete it->second;
  records.erase(first, last);
}

RECT CMenuWnd::CalcMenuRect(POINT point, SIZE size, DWORD alignment, RECT work) {
  const auto place = [](long at, long extent, bool towardsLow, long low, long high) {
    long start = towardsLow ? at - extent : at;
    if (start < low || start + extent > high) {
      const long flipped = towardsLow ? at : at - extent;
      if (flipped >= low && flipped + extent <= high) start = flipped;
    }
    return std::clamp(start, low, std::max(low, high - extent));
  };
  // Without left or right the menu's left edge sits at the point; likewise top.
  const bool rightAtPoint =
      (alignment & eMenuAlignment_Right) && !(alignment & eMenuAlignment_Left);
  const bool bottomAtPoint =
      (alignment & eMenuAlignment_Bottom) && !(alignment & eMenuAlignment_Top);
  const long left = place(point.x, size.cx, rightAtPoint, work.left, work.right);
  const long top = place(point.y, size.cy, bottomAtPoint, work.top, work.bottom);
  return {left, top, left + size.cx, top + size.cy};
}

CMenuWnd::~CMenuWnd() {
  auto& menus = OpenMenus();
  menus.erase(std::remove(menus.begin(), menus.end(), this), menus.end());
}

CControlUI* CMenuWnd::CreateControl(LPCTSTR pstrClass) {
  if (EqualsNoCase(pstrClass, "Menu")) return new CMenuUI;
  if (EqualsNoCase(pstrClass, "MenuElement")) return new CMenuElementUI;
  return nullptr;
}

void CMenuWnd::InitWindow() {
  m_pm.SetDPI(m_nDpi);
  m_pLayout = static_cast<CMenuUI*>(m_pm.GetRoot()->GetInterface("Menu"));
  if (!m_pLayout) return;
  if (!m_sOwnerItem.IsEmpty()) {
    // A submenu: the owner item's nested items replace the top level.
    auto* owner = m_pm.FindControl(m_sOwnerItem);
    auto* container =
        owner ? static_cast<CContainerUI*>(owner->GetInterface("Container")) : nullptr;
    std::vector<CControlUI*> nested;
    while (container && container->GetCount() > 0) {
      CControlUI* item = container->GetItemAt(0);
      container->Remove(item, true);
      nested.push_back(item);
    }
    m_pLayout->RemoveAll();
    for (CControlUI* item : nested) m_pLayout->Add(item);
  }
  // The menu is as tall as its items and as wide as asked, else as its widest
  // item (160 by default).
  const RECT inset = m_pLayout->GetInset();
  long height = inset.top + inset.bottom;
  long widest = 0;
  for (int i = 0; i < m_pLayout->GetCount(); ++i) {
    CControlUI* item = m_pLayout->GetItemAt(i);
    if (!item->IsOwnVisible()) continue;
    height += std::max(item->GetFixedHeight(), 20);
    widest = std::max<long>(widest, item->GetFixedWidth());
  }
  const long width = m_pLayout->GetFixedWidth() > 0 ? m_pLayout->GetFixedWidth()
                     : widest > 0                   ? widest + inset.left + inset.right
                                                    : 160;
  const SIZE size{width, height};
  GetHost()->SetClientSize(size);
  m_pm.SetClientSize(size);
  // A popup at the point, in screen pixels, kept on the screen.
  GetHost()->SetPopup(true);
  const double scale = m_nDpi / 96.0;
  const SIZE pixels{std::lround(size.cx * scale), std::lround(size.cy * scale)};
  const RECT placed = CalcMenuRect(m_ptBase, pixels, m_dwAlignment, GetHost()->GetWorkArea());
  GetHost()->MoveTo({placed.left, placed.top});
  if (!m_pCheckInfo) return;
  for (int i = 0; i < m_pLayout->GetCount(); ++i) {
    auto* item = static_cast<CMenuElementUI*>(m_pLayout->GetItemAt(i)->GetInterface("MenuElement"));
    if (!item || !item->GetCheckItem()) continue;
    const auto it = m_pCheckInfo->find(item->GetName());
    if (it != m_pCheckInfo->end()) item->SetChecked(it->second);
  }
}

void CMenuWnd::Notify(TNotifyUI& msg) {
  auto* item = msg.pSender ? static_cast<CMenuElementUI*>(msg.pSender->GetInterface("MenuElement"))
                           : nullptr;
  if (item && msg.sType == DUI_MSGTYPE_ITEMCLICK) {
    if (item->HasSubMenu())
      OpenSubMenu(item);
    else
      Choose(item);
    return;
  }
  if (item && msg.sType == DUI_MSGTYPE_MOUSEENTER) {
    if (item->HasSubMenu())
      OpenSubMenu(item);
    else if (m_pSubMenu && IsMenuOpen(m_pSubMenu))
      m_pSubMenu->Close(IDCANCEL);
    return;
  }
  WindowImplBase::Notify(msg);
}

void CMenuWnd::OpenSubMenu(CMenuElementUI* item) {
  if (m_pSubMenu && IsMenuOpen(m_pSubMenu)) {
    if (m_pSubMenu->m_sOwnerItem == item->GetName()) return;
    m_pSubMenu->Close(IDCANCEL);
  }
  m_pSubMenu = nullptr;
  const RECT screen = GetHost()->GetScreenRect();
  const double scale = m_nDpi / 96.0;
  auto* menu = new CMenuWnd;
  menu->m_sXml = m_sXml;
  menu->m_sOwnerItem = item->GetName();
  menu->m_nDpi = m_nDpi;
  menu->m_ptBase = {screen.right, screen.top + std::lround(item->GetPos().top * scale)};
  menu->m_dwAlignment = eMenuAlignment_Left | eMenuAlignment_Top;
  menu->m_hOwner = m_hOwner;  // commands still go to the window that opened the menu
  menu->m_pCheckInfo = m_pCheckInfo;
  OpenMenus().push_back(menu);
  if (!menu->Create(m_hWnd, platform::GetWindowTitle(m_hWnd).c_str())) {
    if (IsMenuOpen(menu)) delete menu;
    return;
  }
  menu->ShowWindow(true);
  m_pSubMenu = menu;
}

void CMenuWnd::Choose(CMenuElementUI* item) {
  if (item->GetCheckItem()) {
    item->SetChecked(!item->GetChecked());
    if (m_pCheckInfo) (*m_pCheckInfo)[item->GetName()] = item->GetChecked();
  }
  PostCommand(m_hOwner, MenuCmd{item->GetName(), item->GetUserData(), item->GetText(),
                                item->GetChecked() ? 1 : 0});
  DestroyMenu();
}

void CMenuWnd::PostCommand(HWND owner, MenuCmd command) {
  auto record = std::make_unique<MenuCmd>(std::move(command));
  if (owner && IsWindow(owner) &&
      ::PostMessage(owner, WM_MENUCLICK, reinterpret_cast<WPARAM>(record.get()), 0)) {
    PostedRecords().emplace(owner, record.release());
  } else {
    DebugOutput("skin: menu item " + record->szName.str() + " has no window to go to\n");
  }
}

void CMenuWnd::OnFinalMessage(HWND) { delete this; }

}  // namespace DuiLib

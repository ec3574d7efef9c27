#include "dui/window/CWindowWnd.h"

#include <cmath>
#include <map>
#include <vector>

#include "dui/core/CPaintManagerUI.h"
#include "dui/window/CMenuWnd.h"

#include "platform/message/MessageLoop.h"
#include "platform/message/MessageQueue.h"
#include "platform/message/Window.h"
#include "platform/timer/Timers.h"
#include "platform/trace/DebugOutput.h"

namespace DuiLib {
namespace {

// Skin windows alive now, to find the windows a dying window owns.
std::map<HWND, CWindowWnd*>& LiveWindows() {
  static std::map<HWND, CWindowWnd*> windows;
  return windows;
}

// Owned windows go before their owner, as owned windows do on desktops: a modal
// loop of an owned window then ends with 0 and nothing returns into the owner.
void DestroyOwnedWindows(HWND owner) {
  std::vector<HWND> owned;
  for (const auto& [hwnd, window] : LiveWindows())
    if (hwnd != owner && platform::GetWindowOwner(hwnd) == owner) owned.push_back(hwnd);
  for (HWND hwnd : owned)
    if (IsWindow(hwnd)) ::DestroyWindow(hwnd);
}

}  // namespace

CWindowWnd::CWindowWnd() : m_self(std::make_shared<CWindowWnd*>(this)) {}

CWindowWnd::~CWindowWnd() {
  *m_self = nullptr;
  if (m_hWnd) LiveWindows().erase(m_hWnd);
  if (m_hWnd && IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
}

CWindowWnd* CWindowWnd::FromHandle(HWND hwnd) {
  const auto it = LiveWindows().find(hwnd);
  return it == LiveWindows().end() ? nullptr : it->second;
}

HWND CWindowWnd::Create(HWND hwndParent, LPCTSTR pstrName, DWORD dwStyle, DWORD dwExStyle, int x,
                        int y, int cx, int cy) {
  if (m_hWnd) return m_hWnd;
  platform::WindowDescription description;
  description.className = GetWindowClassName();
  description.title = pstrName ? pstrName : "";
  description.owner = hwndParent;
  std::weak_ptr<CWindowWnd*> self = m_self;
  const HWND hwnd = platform::CreateWindowHandle(
      description, [self](HWND h, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
        const auto alive = self.lock();
        CWindowWnd* window = alive ? *alive : nullptr;
        if (!window) return 0;
        if (msg == WM_DESTROY) DestroyOwnedWindows(h);
        if (msg == WM_NCDESTROY) {
          LiveWindows().erase(h);
          if (window->m_host) window->m_host->Destroy();
          CMenuWnd::ReleaseCommandsFor(h);  // menu records its queue dropped
          window->m_hWnd = nullptr;
          window->OnFinalMessage(h);  // may delete the window
          return 0;
        }
        return window->HandleMessage(msg, wParam, lParam);
      });
  if (!hwnd) return nullptr;
  m_hWnd = hwnd;
  LiveWindows()[hwnd] = this;
  m_host = CreateWindowHost(this, hwnd);
  if (!m_host) {
    DebugOutput("skin: no window for " + std::string(GetWindowClassName()) + "\n");
    ::DestroyWindow(hwnd);
    return nullptr;
  }
  m_host->SetStyle(dwStyle, dwExStyle, hwndParent);
  if (cx > 0 && cy > 0) m_host->SetClientSize({cx, cy});
  if (HandleMessage(WM_CREATE, 0, 0) == -1) {
    ::DestroyWindow(hwnd);
    return nullptr;
  }
  if (m_host) {
    m_host->OnCreated();
    if (x || y) m_host->MoveTo({x, y});
  }
  return hwnd;
}

void CWindowWnd::ShowWindow(bool bShow, bool bTakeFocus) {
  if (m_host) m_host->Show(bShow, bTakeFocus);
}

UINT CWindowWnd::ShowModal() {
  if (!m_hWnd) return 0;
  // Application-modal: every other skin window ignores input while the loop
  // runs, whatever the owner, so an action cannot be entered twice.
  if (m_host) m_host->SetModal(true);
  ShowWindow(true, true);
  const HWND hwnd = m_hWnd;
  const std::weak_ptr<CWindowWnd*> self = m_self;
  const UINT result = static_cast<UINT>(platform::RunModalLoop(hwnd));
  const auto alive = self.lock();
  if (alive && *alive && m_hWnd == hwnd && m_host) m_host->SetModal(false);
  return result;  // this may be gone now
}

void CWindowWnd::SetIcon(UINT nRes) {
  if (m_host) m_host->SetIcon(nRes);
}

void CWindowWnd::SetWindowTitle(const std::string& title) {
  if (!m_hWnd) return;
  platform::SetWindowTitle(m_hWnd, title);
  if (m_host) m_host->SetTitle(title);
}

void CWindowWnd::BringToFront() {
  if (m_host) m_host->BringToFront();
}

void CWindowWnd::Close(UINT nRet) {
  if (!m_hWnd) return;
  m_nCloseCode = nRet;
  ::PostMessage(m_hWnd, WM_CLOSE, nRet, 0);
}

void CWindowWnd::CenterWindow() {
  if (m_host) m_host->Center();
}

bool CWindowWnd::IsWindowVisible() const { return m_host && m_host->IsShown(); }

bool CWindowWnd::SetTimer(UINT id, UINT elapse) {
  return m_hWnd && ::SetTimer(m_hWnd, id, elapse) != 0;
}

bool CWindowWnd::KillTimer(UINT id) { return m_hWnd && ::KillTimer(m_hWnd, id); }

LRESULT CWindowWnd::SendMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return m_hWnd ? ::SendMessage(m_hWnd, uMsg, wParam, lParam) : 0;
}

bool CWindowWnd::PostMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return m_hWnd && ::PostMessage(m_hWnd, uMsg, wParam, lParam);
}

LRESULT CWindowWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM) {
  switch (uMsg) {
    case WM_CLOSE:
      DestroyWindow();
      return 0;
    case WM_SYSCOMMAND:
      if (!m_host) return 0;
      if (wParam == SC_MINIMIZE)
        m_host->Minimize();
      else if (wParam == SC_MAXIMIZE)
        m_host->Maximize();
      else if (wParam == SC_RESTORE)
        m_host->Restore();
      else if (wParam == SC_CLOSE)
        Close(IDCANCEL);
      return 0;
    default:
      return 0;
  }
}

void CWindowWnd::DestroyWindow() {
  if (!m_hWnd) return;
  const HWND hwnd = m_hWnd;
  platform::EndModalLoop(hwnd, m_nCloseCode);
  ShowWindow(false, false);
  ::DestroyWindow(hwnd);  // WM_DESTROY, then WM_NCDESTROY and OnFinalMessage
}

void CWindowWnd::OnFinalMessage(HWND) {}

bool ClientToScreen(HWND hwnd, POINT& point) {
  CWindowWnd* window = CWindowWnd::FromHandle(hwnd);
  if (!window || !window->GetHost()) return false;
  CPaintManagerUI* manager = window->GetPaintManagerUI();
  const double scale = manager ? manager->GetDPIObj()->GetDPI() / 96.0 : 1.0;
  const RECT screen = window->GetHost()->GetScreenRect();
  point = {screen.left + std::lround(point.x * scale), screen.top + std::lround(point.y * scale)};
  return true;
}

}  // namespace DuiLib

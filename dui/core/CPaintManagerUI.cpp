#include "dui/core/CPaintManagerUI.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <mutex>
#include <string_view>

#include "dui/core/CContainerUI.h"
#include "dui/core/CControlUI.h"
#include "dui/render/CRenderEngine.h"
#include "dui/core/CResourceManager.h"
#include "dui/window/CMenuWnd.h"
#include "dui/window/CWindowWnd.h"
#include "platform/clock/Clock.h"
#include "platform/message/MessageLoop.h"
#include "platform/process/ProgramDataFolder.h"
#include "platform/trace/DebugOutput.h"

namespace DuiLib {
namespace {

void* g_instance = nullptr;
CDuiString g_resourcePath;
std::atomic<uint64_t> g_resourcePathSerial{1};
int g_resourceType = UILIB_FILE;
std::vector<CPaintManagerUI*> g_managers;  // UI thread only
std::map<int, TFontInfo> g_sharedFonts;
TFontInfo g_sharedDefaultFont;
bool g_hasSharedDefaultFont = false;
std::map<CDuiString, CDuiString> g_sharedDefaultAttributes;
std::map<CDuiString, CDuiString> g_sharedStyles;

// Calls fn for the control and every descendant, in tree order.
template <typename Fn>
void ForEachInTree(CControlUI* control, Fn fn) {
  fn(control);
  if (auto* container = static_cast<CContainerUI*>(control->GetInterface("Container")))
    for (CControlUI* child : container->GetChildren()) ForEachInTree(child, fn);
}

bool IsInSubtree(const CControlUI* control, const CControlUI* root) {
  for (const CControlUI* c = control; c; c = c->GetParent())
    if (c == root) return true;
  return false;
}

// The chain from the root down to the control.
std::vector<const CControlUI*> PathOf(const CControlUI* control) {
  std::vector<const CControlUI*> path;
  for (const CControlUI* c = control; c; c = c->GetParent()) path.push_back(c);
  std::reverse(path.begin(), path.end());
  return path;
}

// True when a comes before b in tree order (pre-order).
bool ComesBefore(const CControlUI* a, const CControlUI* b) {
  const auto pa = PathOf(a);
  const auto pb = PathOf(b);
  size_t i = 0;
  while (i < pa.size() && i < pb.size() && pa[i] == pb[i]) ++i;
  if (i == pa.size()) return true;  // a is an ancestor of b
  if (i == pb.size()) return false;
  if (i == 0) return a < b;  // different trees
  const auto* parent =
      static_cast<CContainerUI*>(const_cast<CControlUI*>(pa[i - 1])->GetInterface("Container"));
  const auto& children = parent->GetChildren();
  return std::find(children.begin(), children.end(), pa[i]) <
         std::find(children.begin(), children.end(), pb[i]);
}

CControlUI* FindControlFromPoint(CControlUI* control, void*) { return control; }

}  // namespace

// Counts an event or notification in progress; removed controls are deleted
// when the outermost one ends.
class DispatchScope {
 public:
  explicit DispatchScope(CPaintManagerUI* manager) : manager_(manager) {
    manager_->BeginDispatch();
  }
  ~DispatchScope() { manager_->EndDispatch(); }

 private:
  CPaintManagerUI* manager_;
};

CPaintManagerUI::CPaintManagerUI() : m_lifetime(std::make_shared<char>(0)) {
  g_managers.push_back(this);
  // Managers are made on the UI thread: make the scheduler there too, before
  // a worker's first timer or notification could ask for it.
  CurrentUIScheduler();
}

CPaintManagerUI::~CPaintManagerUI() {
  RemoveAllTimers();
  m_aNotifiers.clear();
  CControlUI* root = m_pRoot;
  m_pRoot = nullptr;
  m_pFocus = m_pEventHover = m_pEventClick = m_pEventRClick = m_pCapture = nullptr;
  delete root;
  for (CControlUI* control : m_aDelayedCleanup) delete control;
  m_aDelayedCleanup.clear();
  g_managers.erase(std::remove(g_managers.begin(), g_managers.end(), this), g_managers.end());
}

void CPaintManagerUI::Init(HWND hWnd, LPCTSTR name) {
  m_hWndPaint = hWnd;
  m_sName = name ? name : "";
}

void CPaintManagerUI::SetInstance(void* instance) { g_instance = instance; }

int CPaintManagerUI::MessageLoop() { return platform::MessageLoop(); }
void* CPaintManagerUI::GetInstance() { return g_instance; }

CDuiString CPaintManagerUI::GetInstancePath() { return CDuiString(platform::ProgramDataFolder()); }

CDuiString CPaintManagerUI::GetResourcePath() { return g_resourcePath; }

void CPaintManagerUI::SetResourcePath(const CDuiString& path) {
  std::string p = path.str();
  std::replace(p.begin(), p.end(), '\\', '/');
  if (!p.empty() && p.back() != '/') p += '/';
  if (g_resourcePath == p) return;
  g_resourcePath = CDuiString(p);
  g_resourcePathSerial.fetch_add(1, std::memory_order_relaxed);
}

uint64_t CPaintManagerUI::GetResourcePathSerial() {
  return g_resourcePathSerial.load(std::memory_order_relaxed);
}

void CPaintManagerUI::SetResourceType(int type) { g_resourceType = type; }
int CPaintManagerUI::GetResourceType() { return g_resourceType; }
const std::vector<CPaintManagerUI*>& CPaintManagerUI::GetPaintManagers() { return g_managers; }

void CPaintManagerUI::SetAllDPI(int dpi) {
  for (CPaintManagerUI* manager : g_managers) manager->SetDPI(dpi);
}

void CPaintManagerUI::DeletePtr(MenuCmd* record) { CMenuWnd::FreeCommand(record); }

bool CPaintManagerUI::AttachDialog(CControlUI* root) {
  if (!root) return false;
  SetFocus(nullptr);
  m_pEventHover = m_pEventClick = m_pEventRClick = m_pCapture = nullptr;
  delete m_pRoot;
  m_pRoot = root;
  m_bUpdateNeeded = true;
  return InitControls(root);
}

bool CPaintManagerUI::InitControls(CControlUI* control, CControlUI* parent) {
  if (!control) return false;
  control->SetManager(this, parent ? parent : control->GetParent(), true);
  ForEachInTree(control, [this](CControlUI* c) {
    if (c->GetName().IsEmpty()) return;
    m_mNameHash[c->GetName().str()].insert(c);
  });
  return true;
}

void CPaintManagerUI::ReapObjects(CControlUI* control) {
  // Focus inside the subtree ends first, raising "killfocus" while it is whole.
  if (m_pFocus && IsInSubtree(m_pFocus, control)) SetFocus(nullptr);
  ForEachInTree(control, [this](CControlUI* c) {
    if (c == m_pEventHover) m_pEventHover = nullptr;
    if (c == m_pEventClick) m_pEventClick = nullptr;
    if (c == m_pEventRClick) m_pEventRClick = nullptr;
    if (c == m_pCapture) m_pCapture = nullptr;
    if (c == m_pFocus) m_pFocus = nullptr;
    KillTimer(c);
    if (!c->GetName().IsEmpty()) {
      auto it = m_mNameHash.find(c->GetName().str());
      if (it != m_mNameHash.end()) {
        it->second.erase(c);
        if (it->second.empty()) m_mNameHash.erase(it);
      }
    }
    for (auto& [group, members] : m_mOptionGroup)
      members.erase(std::remove(members.begin(), members.end(), c), members.end());
  });
}

void CPaintManagerUI::AddDelayedCleanup(CControlUI* control) {
  if (std::find(m_aDelayedCleanup.begin(), m_aDelayedCleanup.end(), control) ==
      m_aDelayedCleanup.end())
    m_aDelayedCleanup.push_back(control);
}

void CPaintManagerUI::EndDispatch() {
  if (--m_dispatchDepth > 0) return;
  while (!m_aDelayedCleanup.empty()) {
    std::vector<CControlUI*> doomed;
    doomed.swap(m_aDelayedCleanup);
    for (CControlUI* control : doomed) delete control;
  }
}

void CPaintManagerUI::SetClientSize(SIZE size) {
  m_szClient = size;
  m_bUpdateNeeded = true;
  UpdateLayout();
  if (m_pRoot) SendNotify(m_pRoot, DUI_MSGTYPE_WINDOWSIZE);
}

void CPaintManagerUI::SetInitSize(int cx, int cy) {
  m_szInitWindowSize = {cx, cy};
  if (m_szClient.cx == 0 && m_szClient.cy == 0) m_szClient = m_szInitWindowSize;
}

void CPaintManagerUI::UpdateLayout() {
  if (!m_pRoot || !m_bUpdateNeeded) return;
  m_bUpdateNeeded = false;
  m_pRoot->SetPos(RECT{0, 0, m_szClient.cx, m_szClient.cy}, false);
}

void CPaintManagerUI::Invalidate(const RECT& rc) {
  if (m_invalidateSink && !rc.IsEmpty()) m_invalidateSink(rc);
}

void CPaintManagerUI::Paint(UIPaintContext* context, const RECT& rcPaint) {
  UpdateLayout();
  if (!m_pRoot || !m_pRoot->IsVisible()) return;
  BeginDispatch();  // controls removed while painting are deleted afterwards
  m_pRoot->DoPaint(context, rcPaint, nullptr);
  EndDispatch();
}

const TDrawInfo* CPaintManagerUI::GetDrawInfo(LPCTSTR image, LPCTSTR modify) {
  if (!image) return nullptr;
  if (!modify || !*modify)
    if (const auto it = m_drawInfos.find(std::string_view(image)); it != m_drawInfos.end())
      return it->second.get();
  std::string key = image;
  if (modify && *modify) key += std::string("\x01") + modify;
  auto& slot = m_drawInfos[key];
  if (!slot) {
    slot = std::make_unique<TDrawInfo>();
    slot->Parse(image, modify ? modify : "");
  }
  return slot.get();
}

CControlUI* CPaintManagerUI::FindControl(const CDuiString& name) const {
  const auto it = m_mNameHash.find(name.str());
  if (it == m_mNameHash.end() || it->second.empty()) return nullptr;
  CControlUI* first = nullptr;
  for (CControlUI* control : it->second)
    if (first == nullptr || ComesBefore(control, first)) first = control;
  return first;
}

CControlUI* CPaintManagerUI::FindControl(POINT pt) const {
  if (!m_pRoot) return nullptr;
  const_cast<CPaintManagerUI*>(this)->UpdateLayout();
  return m_pRoot->FindControl(FindControlFromPoint, &pt,
                              UIFIND_VISIBLE | UIFIND_HITTEST | UIFIND_TOP_FIRST);
}

CControlUI* CPaintManagerUI::FindSubControlByName(CControlUI* parent,
                                                  const CDuiString& name) const {
  if (!parent) parent = m_pRoot;
  if (!parent) return nullptr;
  if (parent->GetName() == name) return parent;
  if (auto* container = static_cast<CContainerUI*>(parent->GetInterface("Container")))
    return container->FindSubControl(name);
  return nullptr;
}

void CPaintManagerUI::OnControlNameChanged(CControlUI* control, const CDuiString& oldName) {
  if (!oldName.IsEmpty()) {
    auto it = m_mNameHash.find(oldName.str());
    if (it != m_mNameHash.end()) {
      it->second.erase(control);
      if (it->second.empty()) m_mNameHash.erase(it);
    }
  }
  // Only controls in this manager's tree are listed.
  if (!control->GetName().IsEmpty() && m_pRoot && IsInSubtree(control, m_pRoot))
    m_mNameHash[control->GetName().str()].insert(control);
}

bool CPaintManagerUI::AddOptionGroup(const CDuiString& group, CControlUI* control) {
  auto& members = m_mOptionGroup[group];
  if (std::find(members.begin(), members.end(), control) != members.end()) return false;
  members.push_back(control);
  return true;
}

const std::vector<CControlUI*>* CPaintManagerUI::GetOptionGroup(const CDuiString& group) const {
  const auto it = m_mOptionGroup.find(group);
  return it == m_mOptionGroup.end() ? nullptr : &it->second;
}

void CPaintManagerUI::RemoveOptionGroup(const CDuiString& group, CControlUI* control) {
  const auto it = m_mOptionGroup.find(group);
  if (it == m_mOptionGroup.end()) return;
  auto& members = it->second;
  members.erase(std::remove(members.begin(), members.end(), control), members.end());
  if (members.empty()) m_mOptionGroup.erase(it);
}

void CPaintManagerUI::RemoveAllOptionGroups() { m_mOptionGroup.clear(); }

bool CPaintManagerUI::AddNotifier(INotifyUI* notifier) {
  if (!notifier ||
      std::find(m_aNotifiers.begin(), m_aNotifiers.end(), notifier) != m_aNotifiers.end())
    return false;
  m_aNotifiers.push_back(notifier);
  return true;
}

bool CPaintManagerUI::RemoveNotifier(INotifyUI* notifier) {
  const auto it = std::find(m_aNotifiers.begin(), m_aNotifiers.end(), notifier);
  if (it == m_aNotifiers.end()) return false;
  *it = nullptr;  // a notifier removed during delivery is skipped, not shifted
  return true;
}

void CPaintManagerUI::SendNotify(TNotifyUI& msg, bool async) {
  msg.dwTimestamp = platform::GetTickCount();
  msg.ptMouse = m_ptLastMousePos;
  IUIScheduler& scheduler = CurrentUIScheduler();
  // From another thread a notification is always queued: only the UI thread
  // reads the tree (the virtual window) and runs handlers.
  if (!async && scheduler.IsUIThread()) {
    if (msg.pSender) msg.sVirtualWnd = msg.pSender->GetVirtualWnd();
    DeliverNotify(msg);
    return;
  }
  // Delivered later on the UI thread; dropped when the sender or this window died.
  std::weak_ptr<void> sender =
      msg.pSender ? msg.pSender->GetLifetimeToken() : std::weak_ptr<void>();
  const bool hasSender = msg.pSender != nullptr;
  std::weak_ptr<void> self = m_lifetime;
  scheduler.Post([this, msg, sender, hasSender, self]() mutable {
    if (self.expired() || (hasSender && sender.expired())) return;
    if (msg.pSender) msg.sVirtualWnd = msg.pSender->GetVirtualWnd();
    DeliverNotify(msg);
  });
}

void CPaintManagerUI::SendNotify(CControlUI* control, LPCTSTR type, WPARAM wParam, LPARAM lParam,
                                 bool async) {
  TNotifyUI msg;
  msg.pSender = control;
  msg.sType = type;
  msg.wParam = wParam;
  msg.lParam = lParam;
  SendNotify(msg, async);
}

void CPaintManagerUI::DeliverNotify(TNotifyUI& msg) {
  DispatchScope scope(this);
  // Handlers may add or remove notifiers; walk by index over what is there.
  for (size_t i = 0; i < m_aNotifiers.size(); ++i)
    if (INotifyUI* notifier = m_aNotifiers[i]) notifier->Notify(msg);
  if (m_dispatchDepth == 1)
    m_aNotifiers.erase(std::remove(m_aNotifiers.begin(), m_aNotifiers.end(), nullptr),
                       m_aNotifiers.end());
}

bool CPaintManagerUI::AddMessageFilter(IMessageFilterUI* filter) {
  if (!filter || std::find(m_aMessageFilters.begin(), m_aMessageFilters.end(), filter) !=
                     m_aMessageFilters.end())
    return false;
  m_aMessageFilters.push_back(filter);
  return true;
}

bool CPaintManagerUI::RemoveMessageFilter(IMessageFilterUI* filter) {
  const auto it = std::find(m_aMessageFilters.begin(), m_aMessageFilters.end(), filter);
  if (it == m_aMessageFilters.end()) return false;
  m_aMessageFilters.erase(it);
  return true;
}

bool CPaintManagerUI::PreMessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes) {
  const auto filters = m_aMessageFilters;
  for (IMessageFilterUI* filter : filters) {
    bool handled = false;
    const LRESULT result = filter->MessageHandler(uMsg, wParam, lParam, handled);
    if (handled) {
      lRes = result;
      return true;
    }
  }
  return false;
}

void CPaintManagerUI::SetFocus(CControlUI* control) {
  if (control == m_pFocus) return;
  DispatchScope scope(this);
  CControlUI* old = m_pFocus;
  m_pFocus = nullptr;
  if (old) {
    TEventUI event;
    event.Type = UIEVENT_KILLFOCUS;
    event.pSender = control;
    event.dwTimestamp = platform::GetTickCount();
    old->Event(event);
    SendNotify(old, DUI_MSGTYPE_KILLFOCUS);
  }
  // A "killfocus" handler may have moved focus or removed the new control.
  if (m_pFocus || !control || !control->IsVisible() || !control->IsEnabled() ||
      control->GetManager() != this)
    return;
  m_pFocus = control;
  TEventUI event;
  event.Type = UIEVENT_SETFOCUS;
  event.pSender = control;
  event.dwTimestamp = platform::GetTickCount();
  control->Event(event);
  SendNotify(control, DUI_MSGTYPE_SETFOCUS);
}

bool CPaintManagerUI::SetNextTabControl(bool forward) {
  if (!m_pRoot) return false;
  std::vector<CControlUI*> stops;
  ForEachInTree(m_pRoot, [&](CControlUI* c) {
    if ((c->GetControlFlags() & UIFLAG_TABSTOP) && c->IsVisible() && c->IsEnabled() &&
        c->IsKeyboardEnabled())
      stops.push_back(c);
  });
  if (stops.empty()) return false;
  const auto it = std::find(stops.begin(), stops.end(), m_pFocus);
  CControlUI* next = nullptr;
  if (it == stops.end()) {
    next = forward ? stops.front() : stops.back();
  } else if (forward) {
    next = (it + 1 == stops.end()) ? stops.front() : *(it + 1);
  } else {
    next = (it == stops.begin()) ? stops.back() : *(it - 1);
  }
  SetFocus(next);
  return true;
}

void CPaintManagerUI::OnControlStateChanged(CControlUI* control) {
  if (m_pFocus && IsInSubtree(m_pFocus, control) &&
      (!m_pFocus->IsVisible() || !m_pFocus->IsEnabled()))
    SetFocus(nullptr);
  const auto gone = [control](CControlUI* c) {
    return c && IsInSubtree(c, control) && (!c->IsVisible() || !c->IsEnabled());
  };
  if (gone(m_pEventHover)) {
    CControlUI* hover = m_pEventHover;
    m_pEventHover = nullptr;
    SendEvent(hover, UIEVENT_MOUSELEAVE, POINT{});
  }
  if (gone(m_pCapture)) m_pCapture = nullptr;
  if (gone(m_pEventClick)) m_pEventClick = nullptr;
  m_bUpdateNeeded = true;
}

void CPaintManagerUI::OnWindowHidden() {
  SetFocus(nullptr);
  if (CControlUI* hover = m_pEventHover) {
    m_pEventHover = nullptr;
    SendEvent(hover, UIEVENT_MOUSELEAVE, POINT{});
  }
  m_pCapture = m_pEventClick = m_pEventRClick = nullptr;
}

void CPaintManagerUI::SendEvent(CControlUI* control, int type, POINT pt, WPARAM wParam,
                                char32_t key, uint16_t keyState) {
  TEventUI event;
  event.Type = type;
  event.pSender = control;
  event.ptMouse = pt;
  event.wParam = wParam;
  event.chKey = key;
  event.wKeyState = keyState;
  DispatchEvent(control, event);
}

void CPaintManagerUI::DispatchEvent(CControlUI* control, TEventUI& event) {
  if (!control) return;
  DispatchScope scope(this);
  if (!event.dwTimestamp) event.dwTimestamp = platform::GetTickCount();
  control->Event(event);
}

CControlUI* CPaintManagerUI::FindFocusTarget(CControlUI* control) const {
  for (CControlUI* c = control; c; c = c->GetParent())
    if (c->GetControlFlags() & UIFLAG_TABSTOP) return c;
  return nullptr;
}

void CPaintManagerUI::InjectMouseMove(POINT pt) {
  DispatchScope scope(this);
  m_ptLastMousePos = pt;
  CControlUI* target = FindControl(pt);
  if (target != m_pEventHover) {
    if (CControlUI* old = m_pEventHover) {
      m_pEventHover = nullptr;
      SendEvent(old, UIEVENT_MOUSELEAVE, pt);
    }
    if (target && target->GetManager() == this) {
      m_pEventHover = target;
      SendEvent(target, UIEVENT_MOUSEENTER, pt);
    }
  }
  CControlUI* receiver = m_pEventClick ? m_pEventClick : m_pEventHover;
  if (!receiver) return;
  SendEvent(receiver, UIEVENT_MOUSEMOVE, pt);
}

void CPaintManagerUI::InjectButtonDown(POINT pt, uint16_t keyState) {
  DispatchScope scope(this);
  m_ptLastMousePos = pt;
  CControlUI* target = FindControl(pt);
  // A press outside every focusable control ends focus.
  CControlUI* focus = target && target->IsEnabled() ? FindFocusTarget(target) : nullptr;
  SetFocus(focus);
  if (!target || target->GetManager() != this) return;
  m_pEventClick = target;
  SendEvent(target, UIEVENT_BUTTONDOWN, pt, 0, 0, keyState);
}

void CPaintManagerUI::InjectButtonUp(POINT pt) {
  DispatchScope scope(this);
  m_ptLastMousePos = pt;
  CControlUI* target = m_pEventClick;
  m_pEventClick = nullptr;
  m_pCapture = nullptr;
  if (!target) return;
  SendEvent(target, UIEVENT_BUTTONUP, pt);
}

void CPaintManagerUI::InjectDoubleClick(POINT pt) {
  DispatchScope scope(this);
  m_ptLastMousePos = pt;
  CControlUI* target = FindControl(pt);
  if (!target) return;
  m_pEventClick = target;
  SendEvent(target, UIEVENT_DBLCLICK, pt);
}

void CPaintManagerUI::InjectRButtonDown(POINT pt) {
  DispatchScope scope(this);
  m_ptLastMousePos = pt;
  CControlUI* target = FindControl(pt);
  m_pEventRClick = target;
  if (!target) return;
  SendEvent(target, UIEVENT_RBUTTONDOWN, pt);
}

void CPaintManagerUI::InjectRButtonUp(POINT pt) {
  DispatchScope scope(this);
  m_ptLastMousePos = pt;
  CControlUI* target = m_pEventRClick;
  m_pEventRClick = nullptr;
  if (!target) return;
  SendEvent(target, UIEVENT_RBUTTONUP, pt);
  // Then the context menu request, to the control under the pointer.
  CControlUI* under = FindControl(pt);
  if (!under) return;
  SendEvent(under, UIEVENT_CONTEXTMENU, pt);
}

void CPaintManagerUI::InjectWheel(POINT pt, int delta) {
  DispatchScope scope(this);
  m_ptLastMousePos = pt;
  const int notches = std::max(1, std::abs(delta) / 120);
  for (int i = 0; i < notches; ++i) {
    CControlUI* target = FindControl(pt);
    if (!target) return;
    SendEvent(target, UIEVENT_SCROLLWHEEL, pt, delta > 0 ? 0 : 1);
  }
}

void CPaintManagerUI::InjectKeyDown(UINT key, uint16_t keyState) {
  DispatchScope scope(this);
  if (key == UIKEY_TAB) {
    SetNextTabControl((keyState & UIKEYSTATE_SHIFT) == 0);
    return;
  }
  if (!m_pFocus) return;
  SendEvent(m_pFocus, UIEVENT_KEYDOWN, POINT{}, 0, key, keyState);
}

void CPaintManagerUI::InjectKeyUp(UINT key, uint16_t keyState) {
  if (!m_pFocus) return;
  SendEvent(m_pFocus, UIEVENT_KEYUP, POINT{}, 0, key, keyState);
}

void CPaintManagerUI::InjectChar(char32_t ch) {
  if (!m_pFocus) return;
  SendEvent(m_pFocus, UIEVENT_CHAR, POINT{}, 0, ch, 0);
}

void CPaintManagerUI::InjectText(const CDuiString& text) {
  for (int i = 0; i < text.GetLength(); ++i) InjectChar(text.GetAt(i));
}

void CPaintManagerUI::InjectClick(CControlUI* control) {
  if (!control) return;
  UpdateLayout();
  const RECT rc = control->GetPos();
  const POINT center{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  InjectButtonDown(center);
  InjectButtonUp(center);
}

bool CPaintManagerUI::SetTimer(CControlUI* control, UINT timerId, UINT elapse) {
  if (!control) return false;
  IUIScheduler& scheduler = CurrentUIScheduler();
  if (scheduler.IsUIThread()) {
    ArmTimer(control, timerId, elapse);
    return true;
  }
  // The timer list belongs to the UI thread: carry the call over, and drop it
  // if the control or this window is gone by then.
  std::weak_ptr<void> controlAlive = control->GetLifetimeToken();
  std::weak_ptr<void> self = m_lifetime;
  scheduler.Post([this, control, timerId, elapse, controlAlive, self] {
    if (self.expired() || controlAlive.expired() || control->GetManager() != this) return;
    ArmTimer(control, timerId, elapse);
  });
  return true;
}

bool CPaintManagerUI::KillTimer(CControlUI* control, UINT timerId) {
  if (!control) return false;
  IUIScheduler& scheduler = CurrentUIScheduler();
  if (scheduler.IsUIThread()) {
    const bool had = m_timers.count({control, timerId}) > 0;
    DisarmTimer(control, timerId);
    return had;
  }
  std::weak_ptr<void> self = m_lifetime;
  scheduler.Post([this, control, timerId, self] {
    if (!self.expired()) DisarmTimer(control, timerId);
  });
  return true;
}

void CPaintManagerUI::KillTimer(CControlUI* control) {
  auto it = m_timers.lower_bound({control, 0});
  while (it != m_timers.end() && it->first.control == control) {
    CurrentUIScheduler().StopTimer(it->second);
    it = m_timers.erase(it);
  }
}

void CPaintManagerUI::RemoveAllTimers() {
  for (const auto& [key, handle] : m_timers) CurrentUIScheduler().StopTimer(handle);
  m_timers.clear();
}

bool CPaintManagerUI::HasTimer(CControlUI* control, UINT timerId) const {
  return m_timers.count({control, timerId}) > 0;
}

void CPaintManagerUI::ArmTimer(CControlUI* control, UINT timerId, UINT elapse) {
  DisarmTimer(control, timerId);
  const auto handle = CurrentUIScheduler().StartTimer(
      elapse, [this, control, timerId] { SendEvent(control, UIEVENT_TIMER, POINT{}, timerId); });
  m_timers[{control, timerId}] = handle;
}

void CPaintManagerUI::DisarmTimer(CControlUI* control, UINT timerId) {
  const auto it = m_timers.find({control, timerId});
  if (it == m_timers.end()) return;
  CurrentUIScheduler().StopTimer(it->second);
  m_timers.erase(it);
}

int CPaintManagerUI::AddFont(int id, const CDuiString& name, int size, bool bold, bool underline,
                             bool italic, bool shared) {
  TFontInfo info{name, size, bold, underline, italic};
  if (shared) {
    g_sharedFonts[id] = info;
  } else {
    m_fonts[id] = info;
  }
  return id;
}

const TFontInfo* CPaintManagerUI::GetFontInfo(int id) const {
  if (auto it = m_fonts.find(id); it != m_fonts.end()) return &it->second;
  if (auto it = g_sharedFonts.find(id); it != g_sharedFonts.end()) return &it->second;
  return &GetDefaultFontInfo();
}

void CPaintManagerUI::SetDefaultFont(const CDuiString& name, int size, bool bold, bool underline,
                                     bool italic, bool shared) {
  TFontInfo info{name, size, bold, underline, italic};
  if (shared) {
    g_sharedDefaultFont = info;
    g_hasSharedDefaultFont = true;
  } else {
    m_defaultFont = info;
    m_bHasDefaultFont = true;
  }
}

const TFontInfo& CPaintManagerUI::GetDefaultFontInfo() const {
  if (m_bHasDefaultFont) return m_defaultFont;
  return g_sharedDefaultFont;
}

void CPaintManagerUI::CopyFontsFrom(const CPaintManagerUI& other) {
  m_fonts = other.m_fonts;
  m_defaultFont = other.m_defaultFont;
  m_bHasDefaultFont = other.m_bHasDefaultFont;
}

void CPaintManagerUI::RemoveAllFonts(bool shared) {
  if (shared) {
    g_sharedFonts.clear();
  } else {
    m_fonts.clear();
  }
}

void CPaintManagerUI::AddDefaultAttributeList(const CDuiString& className, const CDuiString& list,
                                              bool shared) {
  (shared ? g_sharedDefaultAttributes : m_defaultAttributes)[className] = list;
}

CDuiString CPaintManagerUI::GetDefaultAttributeList(const CDuiString& className) const {
  if (auto it = m_defaultAttributes.find(className); it != m_defaultAttributes.end())
    return it->second;
  if (auto it = g_sharedDefaultAttributes.find(className); it != g_sharedDefaultAttributes.end())
    return it->second;
  return CDuiString();
}

void CPaintManagerUI::RemoveAllDefaultAttributeList(bool shared) {
  (shared ? g_sharedDefaultAttributes : m_defaultAttributes).clear();
}

void CPaintManagerUI::AddStyle(const CDuiString& name, const CDuiString& list, bool shared) {
  (shared ? g_sharedStyles : m_styles)[name] = list;
}

CDuiString CPaintManagerUI::GetStyle(const CDuiString& name) const {
  if (auto it = m_styles.find(name); it != m_styles.end()) return it->second;
  if (auto it = g_sharedStyles.find(name); it != g_sharedStyles.end()) return it->second;
  return CDuiString();
}

void CPaintManagerUI::RemoveAllStyle(bool shared) { (shared ? g_sharedStyles : m_styles).clear(); }

void CPaintManagerUI::SetDPI(int dpi) {
  const int before = m_dpi.GetDPI();
  m_dpi.SetScale(dpi);
  ResetDPIAssets();
  if (m_dpi.GetDPI() != before && m_dpiChangedSink) m_dpiChangedSink();
}

void CPaintManagerUI::ResetDPIAssets() {
  // Sizes are scaled when laid out and painted; both redo their work.
  m_bUpdateNeeded = true;
  if (m_pRoot) m_pRoot->NeedUpdate();
}

void CPaintManagerUI::SetTitleTextId(const CDuiString& id) {
  m_sTitleId = id;
  ApplyTitle();
}

void CPaintManagerUI::ApplyTitle() {
  if (m_sTitleId.IsEmpty()) return;
  if (CWindowWnd* window = CWindowWnd::FromHandle(m_hWndPaint))
    window->SetWindowTitle(CResourceManager::GetInstance()->GetText(m_sTitleId).GetData());
}

void CPaintManagerUI::ReloadText() {
  ApplyTitle();
  if (!m_pRoot) return;
  ForEachInTree(m_pRoot, [](CControlUI* c) {
    if (c->IsResourceText()) c->ReloadText();
  });
}

}  // namespace DuiLib

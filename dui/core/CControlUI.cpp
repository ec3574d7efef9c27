#include "dui/core/CControlUI.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "dui/core/CPaintManagerUI.h"
#include "dui/core/CResourceManager.h"
#include "platform/trace/DebugOutput.h"

namespace DuiLib {

bool EqualsNoCase(LPCTSTR a, LPCTSTR b) {
  if (!a || !b) return a == b;
  return CDuiString(a).CompareNoCase(b) == 0;
}

bool ParseUIInt(LPCTSTR text, int& value) {
  if (!text) return false;
  while (*text == ' ') ++text;
  if (!*text) return false;
  char* end = nullptr;
  errno = 0;
  const long parsed = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || parsed < INT32_MIN || parsed > INT32_MAX) return false;
  while (*end == ' ') ++end;
  if (*end) return false;
  value = static_cast<int>(parsed);
  return true;
}

bool ParseUIHex(std::string_view text, DWORD& value, size_t* digits) {
  if (!text.empty() && text[0] == '#') {
    text.remove_prefix(1);
  } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
  }
  if (text.empty() || text.size() > 8) return false;
  DWORD parsed = 0;
  for (const char c : text) {
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return false;
    parsed = (parsed << 4) | static_cast<DWORD>(digit);
  }
  value = parsed;
  if (digits) *digits = text.size();
  return true;
}

bool ParseUIColor(LPCTSTR text, DWORD& color) {
  if (!text) return false;
  DWORD value = 0;
  size_t digits = 0;
  if (!ParseUIHex(text, value, &digits)) return false;
  if (digits <= 6) value |= 0xFF000000;  // no alpha given: opaque
  color = value;
  return true;
}

namespace {

bool ParseIntList(LPCTSTR text, long* out, int count) {
  if (!text) return false;
  std::string_view s(text);
  for (int i = 0; i < count; ++i) {
    const size_t comma = s.find(',');
    if ((comma == std::string_view::npos) != (i == count - 1)) return false;
    int value = 0;
    if (!ParseUIInt(std::string(s.substr(0, comma)).c_str(), value)) return false;
    out[i] = value;
    if (comma != std::string_view::npos) s.remove_prefix(comma + 1);
  }
  return true;
}

}  // namespace

bool ParseUIRect(LPCTSTR text, RECT& rect) {
  long v[4];
  if (!ParseIntList(text, v, 4)) return false;
  rect = {v[0], v[1], v[2], v[3]};
  return true;
}

bool ParseUISize(LPCTSTR text, SIZE& size) {
  long v[2];
  if (!ParseIntList(text, v, 2)) return false;
  size = {v[0], v[1]};
  return true;
}

bool ParseUIBool(LPCTSTR text) { return text && std::strcmp(text, "true") == 0; }

void TraceUnknownAttribute(LPCTSTR className, LPCTSTR name) {
  static std::mutex mutex;
  static std::set<std::string> seen;
  std::string key = std::string(className ? className : "") + "." + (name ? name : "");
  std::lock_guard lock(mutex);
  if (seen.insert(key).second) DebugOutput("skin: unknown attribute " + key + "\n");
}

CControlUI::CControlUI() : m_lifetime(std::make_shared<char>(0)) {}

CControlUI::~CControlUI() {
  if (m_pManager) m_pManager->ReapObjects(this);
}

void CControlUI::SetName(const CDuiString& name) {
  if (name == m_sName) return;
  const CDuiString old = m_sName;
  m_sName = name;
  if (m_pManager) m_pManager->OnControlNameChanged(this, old);
}

void* CControlUI::GetInterface(const CDuiString& name) {
  if (name == "Control") return this;
  return nullptr;
}

bool CControlUI::Activate() { return IsVisible() && IsEnabled(); }

void CControlUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
  m_pManager = manager;
  m_pParent = parent;
  if (init && parent) Init();
}

CDuiString CControlUI::GetText() const {
  if (m_bResourceText) return CResourceManager::GetInstance()->GetText(m_sText);
  return m_sText;
}

void CControlUI::SetText(const CDuiString& text) {
  if (m_sText == text) return;
  m_sText = text;
  Invalidate();
}

void CControlUI::SetResourceText(bool resource) {
  if (m_bResourceText == resource) return;
  m_bResourceText = resource;
  Invalidate();
}

void CControlUI::SetTextColor(DWORD color) {
  m_dwTextColor = color;
  Invalidate();
}
void CControlUI::SetFont(int index) {
  m_iFont = index;
  Invalidate();
}
void CControlUI::SetBkColor(DWORD color) {
  m_dwBackColor = color;
  Invalidate();
}
void CControlUI::SetBkColor2(DWORD color) {
  m_dwBackColor2 = color;
  Invalidate();
}
void CControlUI::SetBkImage(const CDuiString& image) {
  m_sBkImage = image;
  Invalidate();
}
void CControlUI::SetForeImage(const CDuiString& image) {
  m_sForeImage = image;
  Invalidate();
}
void CControlUI::SetBorderColor(DWORD color) {
  m_dwBorderColor = color;
  Invalidate();
}
void CControlUI::SetFocusBorderColor(DWORD color) {
  m_dwFocusBorderColor = color;
  Invalidate();
}
void CControlUI::SetBorderSize(int size) {
  m_nBorderSize = size;
  Invalidate();
}
void CControlUI::SetBorderRound(SIZE round) {
  m_cxyBorderRound = round;
  Invalidate();
}

uint64_t CControlUI::s_placementSerial = 1;

void CControlUI::SetPos(RECT rc, bool bNeedInvalidate) {
  if (rc.right < rc.left) rc.right = rc.left;
  if (rc.bottom < rc.top) rc.bottom = rc.top;
  if (bNeedInvalidate) Invalidate();
  if (!(rc == m_rcItem)) ++s_placementSerial;
  m_rcItem = rc;
  m_bUpdateNeeded = false;
  if (bNeedInvalidate) Invalidate();
}

void CControlUI::SetPadding(RECT padding) {
  m_rcPadding = padding;
  NeedParentUpdate();
}
void CControlUI::SetFixedXY(SIZE xy) {
  m_cXY = xy;
  NeedParentUpdate();
}
void CControlUI::SetFixedWidth(int cx) {
  if (cx < 0) return;
  m_cxyFixed.cx = cx;
  NeedParentUpdate();
}
void CControlUI::SetFixedHeight(int cy) {
  if (cy < 0) return;
  m_cxyFixed.cy = cy;
  NeedParentUpdate();
}
void CControlUI::SetMinWidth(int cx) {
  if (cx < 0) return;
  m_cxyMin.cx = cx;
  NeedParentUpdate();
}
void CControlUI::SetMaxWidth(int cx) {
  if (cx < 0) return;
  m_cxyMax.cx = cx;
  NeedParentUpdate();
}
void CControlUI::SetMinHeight(int cy) {
  if (cy < 0) return;
  m_cxyMin.cy = cy;
  NeedParentUpdate();
}
void CControlUI::SetMaxHeight(int cy) {
  if (cy < 0) return;
  m_cxyMax.cy = cy;
  NeedParentUpdate();
}

void CControlUI::SetFloatPos(RECT pos) {
  m_rcFloat = pos;
  m_cXY = {pos.left, pos.top};
  m_cxyFixed = {pos.Width(), pos.Height()};
  NeedParentUpdate();
}

SIZE CControlUI::EstimateSize(SIZE) { return m_cxyFixed; }

bool CControlUI::IsVisible() const {
  for (const CControlUI* c = this; c; c = c->m_pParent)
    if (!c->m_bVisible || !c->m_bInternVisible) return false;
  return true;
}

void CControlUI::SetVisible(bool visible) {
  if (m_bVisible == visible) return;
  m_bVisible = visible;
  ++s_placementSerial;
  NeedParentUpdate();
  if (m_pManager) m_pManager->OnControlStateChanged(this);
}

void CControlUI::SetInternVisible(bool visible) {
  if (m_bInternVisible == visible) return;
  m_bInternVisible = visible;
  ++s_placementSerial;
  if (m_pManager) m_pManager->OnControlStateChanged(this);
}

bool CControlUI::IsEnabled() const {
  for (const CControlUI* c = this; c; c = c->m_pParent)
    if (!c->m_bEnabled) return false;
  return true;
}

void CControlUI::SetEnabled(bool enabled) {
  if (m_bEnabled == enabled) return;
  m_bEnabled = enabled;
  Invalidate();
  if (m_pManager) m_pManager->OnControlStateChanged(this);
}

bool CControlUI::IsFocused() const { return m_pManager && m_pManager->GetFocus() == this; }

void CControlUI::SetFocus() {
  if (m_pManager) m_pManager->SetFocus(this);
}

void CControlUI::SetFloat(bool isFloat) {
  if (m_bFloat == isFloat) return;
  m_bFloat = isFloat;
  NeedParentUpdate();
}

CControlUI* CControlUI::FindControl(FINDCONTROLPROC proc, void* data, UINT flags) {
  if ((flags & UIFIND_VISIBLE) && !IsVisible()) return nullptr;
  if ((flags & UIFIND_ENABLED) && !IsEnabled()) return nullptr;
  if ((flags & UIFIND_HITTEST) &&
      (!m_bMouseEnabled || !m_rcItem.Contains(*static_cast<const POINT*>(data))))
    return nullptr;
  return proc(this, data);
}

void CControlUI::Invalidate() {
  if (m_pManager && !m_rcItem.IsEmpty()) m_pManager->Invalidate(m_rcItem);
}

void CControlUI::NeedUpdate() {
  if (!IsVisible()) return;
  m_bUpdateNeeded = true;
  Invalidate();
  if (m_pManager) m_pManager->NeedUpdate();
}

void CControlUI::NeedParentUpdate() {
  if (m_pParent) {
    m_pParent->NeedUpdate();
    m_pParent->Invalidate();
  } else {
    NeedUpdate();
  }
  if (m_pManager) m_pManager->NeedUpdate();
}

void CControlUI::Init() { DoInit(); }

void CControlUI::Event(TEventUI& event) { DoEvent(event); }

void CControlUI::DoEvent(TEventUI& event) {
  switch (event.Type) {
    case UIEVENT_SETFOCUS:
    case UIEVENT_KILLFOCUS:
      Invalidate();
      return;
    case UIEVENT_TIMER:
      Notify(DUI_MSGTYPE_TIMER, event.wParam, event.lParam);
      return;
    case UIEVENT_CONTEXTMENU:
      if (m_bMenuUsed && IsEnabled()) {
        Notify(DUI_MSGTYPE_MENU, event.wParam, event.lParam);
        return;
      }
      break;
    case UIEVENT_MOUSEENTER:
    case UIEVENT_MOUSELEAVE:
      return;
    default:
      break;
  }
  // Unhandled mouse presses and the wheel go up to the parent, so a click on a
  // label inside a list row reaches the row.
  switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_BUTTONUP:
    case UIEVENT_DBLCLICK:
    case UIEVENT_RBUTTONDOWN:
    case UIEVENT_RBUTTONUP:
    case UIEVENT_CONTEXTMENU:
    case UIEVENT_SCROLLWHEEL:
      if (m_pParent) m_pParent->DoEvent(event);
      break;
    default:
      break;
  }
}

void CControlUI::Notify(LPCTSTR type, WPARAM wParam, LPARAM lParam) {
  if (m_pManager) m_pManager->SendNotify(this, type, wParam, lParam);
}

void CControlUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  const auto is = [name](LPCTSTR candidate) { return EqualsNoCase(name, candidate); };
  int number = 0;
  DWORD color = 0;
  RECT rect;
  SIZE size;
  if (is("pos")) {
    if (ParseUIRect(value, rect)) SetFloatPos(rect);
  } else if (is("padding")) {
    if (ParseUIRect(value, rect)) SetPadding(rect);
  } else if (is("bkcolor") || is("bkcolor1")) {
    if (ParseUIColor(value, color)) SetBkColor(color);
  } else if (is("bkcolor2")) {
    if (ParseUIColor(value, color)) SetBkColor2(color);
  } else if (is("bordercolor")) {
    if (ParseUIColor(value, color)) SetBorderColor(color);
  } else if (is("focusbordercolor")) {
    if (ParseUIColor(value, color)) SetFocusBorderColor(color);
  } else if (is("bordersize")) {
    if (ParseUIInt(value, number)) SetBorderSize(number);
  } else if (is("borderround")) {
    if (ParseUISize(value, size)) SetBorderRound(size);
  } else if (is("bkimage")) {
    SetBkImage(value);
  } else if (is("foreimage")) {
    SetForeImage(value);
  } else if (is("width")) {
    if (ParseUIInt(value, number)) SetFixedWidth(number);
  } else if (is("height")) {
    if (ParseUIInt(value, number)) SetFixedHeight(number);
  } else if (is("minwidth")) {
    if (ParseUIInt(value, number)) SetMinWidth(number);
  } else if (is("minheight")) {
    if (ParseUIInt(value, number)) SetMinHeight(number);
  } else if (is("maxwidth")) {
    if (ParseUIInt(value, number)) SetMaxWidth(number);
  } else if (is("maxheight")) {
    if (ParseUIInt(value, number)) SetMaxHeight(number);
  } else if (is("name")) {
    SetName(value);
  } else if (is("text")) {
    SetText(value);
  } else if (is("resourcetext")) {
    SetResourceText(ParseUIBool(value));
  } else if (is("tooltip")) {
    SetToolTip(value);
  } else if (is("usertooltitle")) {
    SetUserToolTitle(value);
  } else if (is("usertooltext")) {
    SetUserToolText(value);
  } else if (is("userdata")) {
    SetUserData(value);
  } else if (is("tag")) {
    if (ParseUIInt(value, number)) SetTag(static_cast<UINT_PTR>(number));
  } else if (is("enabled")) {
    SetEnabled(ParseUIBool(value));
  } else if (is("mouse")) {
    SetMouseEnabled(ParseUIBool(value));
  } else if (is("keyboard")) {
    SetKeyboardEnabled(ParseUIBool(value));
  } else if (is("visible")) {
    SetVisible(ParseUIBool(value));
  } else if (is("float")) {
    SetFloat(ParseUIBool(value));
  } else if (is("virtualwnd")) {
    SetVirtualWnd(value);
  } else if (is("textcolor")) {
    if (ParseUIColor(value, color)) SetTextColor(color);
  } else if (is("font")) {
    if (ParseUIInt(value, number)) SetFont(number);
  } else if (is("menu")) {
    SetContextMenuUsed(ParseUIBool(value));
  } else if (is("cursor")) {
    if (const int cursor = CursorIdFromName(value)) SetCursor(cursor);
  } else if (is("style")) {
    // the builder's
  } else {
    TraceUnknownAttribute(GetClass(), name);
  }
}

CControlUI* CControlUI::ApplyAttributeList(const CDuiString& list) {
  // name="value" pairs; values may not contain the quote that delimits them.
  std::string_view s = list.view();
  while (!s.empty()) {
    while (!s.empty() && (s[0] == ' ' || s[0] == '\t' || s[0] == '\n' || s[0] == '\r'))
      s.remove_prefix(1);
    if (s.empty()) break;
    const size_t eq = s.find('=');
    if (eq == std::string_view::npos || eq + 1 >= s.size()) break;
    std::string name(s.substr(0, eq));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    const char quote = s[eq + 1];
    if (quote != '"' && quote != '\'') break;
    const size_t close = s.find(quote, eq + 2);
    if (close == std::string_view::npos) break;
    const std::string value(s.substr(eq + 2, close - eq - 2));
    SetAttribute(name.c_str(), value.c_str());
    s.remove_prefix(close + 1);
  }
  return this;
}

void CControlUI::AddCustomAttribute(const CDuiString& name, const CDuiString& value) {
  m_customAttributes[name] = value;
}

CDuiString CControlUI::GetCustomAttribute(const CDuiString& name) const {
  const auto it = m_customAttributes.find(name);
  return it == m_customAttributes.end() ? CDuiString() : it->second;
}

void CControlUI::SetVirtualWnd(const CDuiString& value) { m_sVirtualWnd = value; }

CDuiString CControlUI::GetVirtualWnd() const {
  for (const CControlUI* c = this; c; c = c->m_pParent)
    if (!c->m_sVirtualWnd.IsEmpty()) return c->m_sVirtualWnd;
  return CDuiString();
}

int CursorIdFromName(LPCTSTR name) {
  static constexpr std::pair<const char*, int> kCursors[] = {
      {"arrow", 32512},    {"ibeam", 32513},  {"wait", 32514},   {"cross", 32515},
      {"uparrow", 32516},  {"size", 32640},   {"icon", 32641},   {"sizenwse", 32642},
      {"sizenesw", 32643}, {"sizewe", 32644}, {"sizens", 32645}, {"sizeall", 32646},
      {"no", 32648},       {"hand", 32649},
  };
  for (const auto& [cursorName, id] : kCursors)
    if (EqualsNoCase(name, cursorName)) return id;
  return 0;
}

}  // namespace DuiLib

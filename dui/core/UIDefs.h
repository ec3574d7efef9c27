#pragma once

#include <cstdint>

#include "dui/CDuiString.h"

#include "platform/message/WinTypes.h"

// Texts the skin engine's callers pass are UTF-8.
using LPCTSTR = const char*;

namespace DuiLib {

struct UIPoint {
  long x = 0;
  long y = 0;
};

struct UISize {
  long cx = 0;
  long cy = 0;
};

struct UIRect {
  long left = 0;
  long top = 0;
  long right = 0;
  long bottom = 0;

  long Width() const { return right - left; }
  long Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool Contains(UIPoint p) const {
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
  }
  bool Intersects(const UIRect& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
  friend bool operator==(const UIRect&, const UIRect&) = default;
};

using POINT = UIPoint;
using SIZE = UISize;
using RECT = UIRect;

// Events a control receives through DoEvent.
enum EVENTTYPE_UI {
  UIEVENT__FIRST = 1,
  UIEVENT_MOUSEMOVE,
  UIEVENT_MOUSELEAVE,
  UIEVENT_MOUSEENTER,
  UIEVENT_MOUSEHOVER,
  UIEVENT_KEYDOWN,
  UIEVENT_KEYUP,
  UIEVENT_CHAR,
  UIEVENT_SYSKEY,
  UIEVENT_KILLFOCUS,
  UIEVENT_SETFOCUS,
  UIEVENT_BUTTONDOWN,
  UIEVENT_BUTTONUP,
  UIEVENT_DBLCLICK,
  UIEVENT_RBUTTONDOWN,
  UIEVENT_RBUTTONUP,
  UIEVENT_CONTEXTMENU,
  UIEVENT_SCROLLWHEEL,
  UIEVENT_TIMER,
  UIEVENT_SETCURSOR,
  UIEVENT__LAST,
};

// Key codes of key events (the values of the virtual-key codes).
enum UIKEY : uint32_t {
  UIKEY_BACK = 0x08,
  UIKEY_TAB = 0x09,
  UIKEY_RETURN = 0x0D,
  UIKEY_SHIFT = 0x10,
  UIKEY_CONTROL = 0x11,
  UIKEY_ESCAPE = 0x1B,
  UIKEY_SPACE = 0x20,
  UIKEY_PRIOR = 0x21,
  UIKEY_NEXT = 0x22,
  UIKEY_END = 0x23,
  UIKEY_HOME = 0x24,
  UIKEY_LEFT = 0x25,
  UIKEY_UP = 0x26,
  UIKEY_RIGHT = 0x27,
  UIKEY_DOWN = 0x28,
  UIKEY_DELETE = 0x2E,
};

// Modifier bits of TEventUI::wKeyState.
inline constexpr uint16_t UIKEYSTATE_SHIFT = 0x04;
inline constexpr uint16_t UIKEYSTATE_CONTROL = 0x08;

// What a control answers in GetControlFlags.
inline constexpr UINT UIFLAG_TABSTOP = 0x01;
inline constexpr UINT UIFLAG_SETCURSOR = 0x02;
inline constexpr UINT UIFLAG_WANTRETURN = 0x04;

// Text alignment and layout flags (also the child alignment of containers).
inline constexpr UINT DT_LEFT = 0x0;
inline constexpr UINT DT_TOP = 0x0;
inline constexpr UINT DT_CENTER = 0x1;
inline constexpr UINT DT_RIGHT = 0x2;
inline constexpr UINT DT_VCENTER = 0x4;
inline constexpr UINT DT_BOTTOM = 0x8;
inline constexpr UINT DT_WORDBREAK = 0x10;
inline constexpr UINT DT_SINGLELINE = 0x20;
inline constexpr UINT DT_END_ELLIPSIS = 0x8000;

// FindControl flags.
inline constexpr UINT UIFIND_ALL = 0x0;
inline constexpr UINT UIFIND_VISIBLE = 0x1;
inline constexpr UINT UIFIND_ENABLED = 0x2;
inline constexpr UINT UIFIND_HITTEST = 0x4;
inline constexpr UINT UIFIND_TOP_FIRST = 0x8;
inline constexpr UINT UIFIND_ME_FIRST = 0x80000000;

class CControlUI;

struct TEventUI {
  int Type = 0;
  CControlUI* pSender = nullptr;
  DWORD dwTimestamp = 0;
  UIPoint ptMouse;
  char32_t chKey = 0;  // key code for key events, character for UIEVENT_CHAR
  uint16_t wKeyState = 0;
  WPARAM wParam = 0;  // timer id for UIEVENT_TIMER; wheel: 0 up, 1 down
  LPARAM lParam = 0;
};

struct TNotifyUI {
  CDuiString sType;
  CDuiString sVirtualWnd;
  CControlUI* pSender = nullptr;
  DWORD dwTimestamp = 0;
  UIPoint ptMouse;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

class INotifyUI {
 public:
  virtual ~INotifyUI() = default;
  virtual void Notify(TNotifyUI& msg) = 0;
};

// A filter sees window messages before the window's own handling.
class IMessageFilterUI {
 public:
  virtual ~IMessageFilterUI() = default;
  virtual LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) = 0;
};

// Notification types raised by the engine.
inline constexpr const char* DUI_MSGTYPE_WINDOWINIT = "windowinit";
inline constexpr const char* DUI_MSGTYPE_WINDOWSIZE = "windowsize";
inline constexpr const char* DUI_MSGTYPE_CLICK = "click";
inline constexpr const char* DUI_MSGTYPE_SELECTCHANGED = "selectchanged";
inline constexpr const char* DUI_MSGTYPE_ITEMSELECT = "itemselect";
inline constexpr const char* DUI_MSGTYPE_ITEMCLICK = "itemclick";
inline constexpr const char* DUI_MSGTYPE_ITEMACTIVATE = "itemactivate";
inline constexpr const char* DUI_MSGTYPE_VALUECHANGED = "valuechanged";
inline constexpr const char* DUI_MSGTYPE_MOVEVALUECHANGED = "movevaluechanged";
inline constexpr const char* DUI_MSGTYPE_COLORCHANGED = "colorchanged";
inline constexpr const char* DUI_MSGTYPE_KILLFOCUS = "killfocus";
inline constexpr const char* DUI_MSGTYPE_SETFOCUS = "setfocus";
inline constexpr const char* DUI_MSGTYPE_TEXTCHANGED = "textchanged";
inline constexpr const char* DUI_MSGTYPE_RETURN = "return";
inline constexpr const char* DUI_MSGTYPE_TIMER = "timer";
inline constexpr const char* DUI_MSGTYPE_MOUSEENTER = "msenter";
inline constexpr const char* DUI_MSGTYPE_MOUSELEAVE = "msleave";
inline constexpr const char* DUI_MSGTYPE_MENU = "menu";
inline constexpr const char* DUI_MSGTYPE_CHECKCLICK = "checkclick";

}  // namespace DuiLib

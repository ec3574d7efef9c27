#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string_view>

#include "dui/CDuiString.h"
#include "dui/core/UIDefs.h"

namespace DuiLib {

class CPaintManagerUI;
class CContainerUI;

// What the drawing layer paints into; controls only pass it on.
struct UIPaintContext;
using HDC = UIPaintContext*;

using FINDCONTROLPROC = CControlUI* (*)(CControlUI*, void*);

// One node of the skin tree: geometry, state, texts and attributes. Painting
// hooks are no-ops here; the drawing layer gives them their work.
class CControlUI {
 public:
  CControlUI();
  virtual ~CControlUI();
  CControlUI(const CControlUI&) = delete;
  CControlUI& operator=(const CControlUI&) = delete;

  const CDuiString& GetName() const { return m_sName; }
  virtual void SetName(const CDuiString& name);
  virtual LPCTSTR GetClass() const { return "ControlUI"; }
  // The object behind an interface name ("Control", "Container", ...), or null.
  virtual void* GetInterface(const CDuiString& name);
  virtual UINT GetControlFlags() const { return 0; }

  // The user's action on the control: buttons click, options toggle.
  virtual bool Activate();
  virtual CPaintManagerUI* GetManager() const { return m_pManager; }
  virtual void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true);
  virtual CControlUI* GetParent() const { return m_pParent; }

  // Text; with resource text set, the text is a language id and GetText
  // returns the current language's text for it.
  virtual CDuiString GetText() const;
  virtual void SetText(const CDuiString& text);
  bool IsResourceText() const { return m_bResourceText; }
  void SetResourceText(bool resource);
  // Called for resource texts when the language changes.
  virtual void ReloadText() { Invalidate(); }

  DWORD GetTextColor() const { return m_dwTextColor; }
  void SetTextColor(DWORD color);
  int GetFont() const { return m_iFont; }
  void SetFont(int index);
  DWORD GetBkColor() const { return m_dwBackColor; }
  void SetBkColor(DWORD color);
  DWORD GetBkColor2() const { return m_dwBackColor2; }
  void SetBkColor2(DWORD color);
  CDuiString GetBkImage() const { return m_sBkImage; }
  void SetBkImage(const CDuiString& image);
  CDuiString GetForeImage() const { return m_sForeImage; }
  void SetForeImage(const CDuiString& image);
  DWORD GetBorderColor() const { return m_dwBorderColor; }
  void SetBorderColor(DWORD color);
  DWORD GetFocusBorderColor() const { return m_dwFocusBorderColor; }
  void SetFocusBorderColor(DWORD color);
  int GetBorderSize() const { return m_nBorderSize; }
  void SetBorderSize(int size);
  SIZE GetBorderRound() const { return m_cxyBorderRound; }
  void SetBorderRound(SIZE round);

  // Moves on whenever any control moves, is resized, shown or hidden: what
  // was found about overlaps holds while it stays. UI thread.
  static uint64_t PlacementSerial() { return s_placementSerial; }
  // Geometry. SetPos is the layout's: it places the control.
  virtual const RECT& GetPos() const { return m_rcItem; }
  virtual void SetPos(RECT rc, bool bNeedInvalidate = true);
  virtual int GetWidth() const { return m_rcItem.Width(); }
  virtual int GetHeight() const { return m_rcItem.Height(); }
  virtual int GetX() const { return m_rcItem.left; }
  virtual int GetY() const { return m_rcItem.top; }
  virtual RECT GetPadding() const { return m_rcPadding; }
  virtual void SetPadding(RECT padding);
  virtual SIZE GetFixedXY() const { return m_cXY; }
  virtual void SetFixedXY(SIZE xy);
  virtual int GetFixedWidth() const { return m_cxyFixed.cx; }
  virtual void SetFixedWidth(int cx);
  virtual int GetFixedHeight() const { return m_cxyFixed.cy; }
  virtual void SetFixedHeight(int cy);
  virtual int GetMinWidth() const { return m_cxyMin.cx; }
  virtual void SetMinWidth(int cx);
  virtual int GetMaxWidth() const { return m_cxyMax.cx; }
  virtual void SetMaxWidth(int cx);
  virtual int GetMinHeight() const { return m_cxyMin.cy; }
  virtual void SetMinHeight(int cy);
  virtual int GetMaxHeight() const { return m_cxyMax.cy; }
  virtual void SetMaxHeight(int cy);
  // Float position relative to the parent ("pos" attribute), used when floating.
  const RECT& GetFloatPos() const { return m_rcFloat; }
  virtual void SetFloatPos(RECT pos);
  virtual SIZE EstimateSize(SIZE available);

  virtual CDuiString GetToolTip() const { return m_sToolTip; }
  virtual void SetToolTip(const CDuiString& text) { m_sToolTip = text; }
  void SetUserToolTitle(const CDuiString& text) { m_sUserToolTitle = text; }
  CDuiString GetUserToolTitle() const { return m_sUserToolTitle; }
  void SetUserToolText(const CDuiString& text) { m_sUserToolText = text; }
  CDuiString GetUserToolText() const { return m_sUserToolText; }

  virtual const CDuiString& GetUserData() const { return m_sUserData; }
  virtual void SetUserData(const CDuiString& text) { m_sUserData = text; }
  virtual UINT_PTR GetTag() const { return m_pTag; }
  virtual void SetTag(UINT_PTR tag) { m_pTag = tag; }

  // Effective state: the control's own flag and every ancestor's.
  virtual bool IsVisible() const;
  bool IsOwnVisible() const { return m_bVisible; }
  virtual void SetVisible(bool visible = true);
  // Set by a parent that hides a child without changing its own flag (tab pages).
  virtual void SetInternVisible(bool visible = true);
  virtual bool IsEnabled() const;
  virtual void SetEnabled(bool enabled = true);
  virtual bool IsMouseEnabled() const { return m_bMouseEnabled; }
  virtual void SetMouseEnabled(bool enabled = true) { m_bMouseEnabled = enabled; }
  virtual bool IsKeyboardEnabled() const { return m_bKeyboardEnabled; }
  virtual void SetKeyboardEnabled(bool enabled = true) { m_bKeyboardEnabled = enabled; }
  virtual bool IsFocused() const;
  virtual void SetFocus();
  virtual bool IsFloat() const { return m_bFloat; }
  virtual void SetFloat(bool isFloat = true);

  virtual CControlUI* FindControl(FINDCONTROLPROC proc, void* data, UINT flags);
  // A control that uses a context menu raises "menu" on a right click.
  bool IsContextMenuUsed() const { return m_bMenuUsed; }
  void SetContextMenuUsed(bool used) { m_bMenuUsed = used; }

  void Invalidate();
  bool IsUpdateNeeded() const { return m_bUpdateNeeded; }
  void NeedUpdate();
  void NeedParentUpdate();

  void Init();
  virtual void DoInit() {}

  // Entry point of events: gives the manager's filters a look, then DoEvent.
  void Event(TEventUI& event);
  virtual void DoEvent(TEventUI& event);

  // Attribute names compare without case; an unknown one is traced once per class.
  virtual void SetAttribute(LPCTSTR name, LPCTSTR value);
  // A list such as: width="30" text="abc"
  CControlUI* ApplyAttributeList(const CDuiString& list);

  void AddCustomAttribute(const CDuiString& name, const CDuiString& value);
  CDuiString GetCustomAttribute(const CDuiString& name) const;

  void SetVirtualWnd(const CDuiString& value);
  CDuiString GetVirtualWnd() const;  // the nearest set on this control or an ancestor

  // Painting hooks, filled by the drawing layer.
  virtual bool DoPaint(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl);
  virtual void PaintBkColor(HDC hDC);
  virtual void PaintBkImage(HDC hDC);
  virtual void PaintStatusImage(HDC) {}
  virtual void PaintForeColor(HDC) {}
  virtual void PaintForeImage(HDC hDC);
  virtual void PaintText(HDC) {}
  virtual void PaintBorder(HDC hDC);
  // The hooks above in painting order (background to border), unclipped.
  void PaintLayers(HDC hDC);
  // True when the background this control paints covers rc (layout units)
  // with opaque pixels; a class painting its background otherwise says false.
  virtual bool CoversOpaquely(const RECT&) const { return false; }
  // True when the control's painting leaves every device pixel its
  // rectangle touches opaque whatever was under it: its container then
  // leaves those pixels unfilled.
  virtual bool PaintsItsRectOpaquely() const { return false; }
  // Draws an image attribute in the control's rectangle; false when nothing was drawn.
  bool DrawImage(HDC hDC, const CDuiString& image, LPCTSTR modify = nullptr);
  // The cursor shape id of the "cursor" attribute (0: the arrow).
  int GetCursor() const { return m_nCursor; }
  void SetCursor(int cursor) { m_nCursor = cursor; }

  // Whether this control still exists; deferred work holds the weak side.
  std::weak_ptr<void> GetLifetimeToken() const { return m_lifetime; }

 private:
  static uint64_t s_placementSerial;

 protected:
  // Raises a notification through the manager, if any.
  void Notify(LPCTSTR type, WPARAM wParam = 0, LPARAM lParam = 0);

  CPaintManagerUI* m_pManager = nullptr;
  CControlUI* m_pParent = nullptr;
  CDuiString m_sName;
  CDuiString m_sText;
  bool m_bResourceText = false;
  CDuiString m_sToolTip;
  CDuiString m_sUserToolTitle;
  CDuiString m_sUserToolText;
  CDuiString m_sUserData;
  UINT_PTR m_pTag = 0;
  CDuiString m_sVirtualWnd;
  bool m_bVisible = true;
  bool m_bInternVisible = true;
  bool m_bEnabled = true;
  bool m_bMouseEnabled = true;
  bool m_bKeyboardEnabled = true;
  bool m_bFloat = false;
  bool m_bUpdateNeeded = true;
  bool m_bMenuUsed = false;
  RECT m_rcItem;
  RECT m_rcPadding;
  RECT m_rcFloat;
  SIZE m_cXY;
  SIZE m_cxyFixed;
  SIZE m_cxyMin;
  SIZE m_cxyMax{9999, 9999};
  DWORD m_dwTextColor = 0;
  int m_iFont = -1;
  DWORD m_dwBackColor = 0;
  DWORD m_dwBackColor2 = 0;
  CDuiString m_sBkImage;
  CDuiString m_sForeImage;
  DWORD m_dwBorderColor = 0;
  DWORD m_dwFocusBorderColor = 0;
  int m_nBorderSize = 0;
  SIZE m_cxyBorderRound;
  std::map<CDuiString, CDuiString> m_customAttributes;
  int m_nCursor = 0;

 private:
  std::shared_ptr<char> m_lifetime;
};

// Attribute value parsing shared by the controls. Each returns false and
// leaves the output alone on a malformed value.
bool ParseUIInt(LPCTSTR text, int& value);
// One to eight hex digits after an optional "#" or "0x"; digits, when given,
// receives how many there were.
bool ParseUIHex(std::string_view text, DWORD& value, size_t* digits = nullptr);
bool ParseUIColor(LPCTSTR text, DWORD& color);  // "#AARRGGBB", "#RRGGBB" or "0x..."
bool ParseUIRect(LPCTSTR text, RECT& rect);     // "l,t,r,b"
bool ParseUISize(LPCTSTR text, SIZE& size);     // "cx,cy"
bool ParseUIBool(LPCTSTR text);                 // "true" only
bool EqualsNoCase(LPCTSTR a, LPCTSTR b);
// The standard cursor id of a "cursor" attribute value ("hand" 32649), or 0.
int CursorIdFromName(LPCTSTR name);
// Traces an attribute a control does not know, once per class and name.
void TraceUnknownAttribute(LPCTSTR className, LPCTSTR name);

}  // namespace DuiLib

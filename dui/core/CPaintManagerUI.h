#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "dui/CDuiString.h"
#include "dui/core/CDPI.h"
#include "dui/core/UIDefs.h"
#include "dui/core/UIScheduler.h"

namespace DuiLib {

class CControlUI;
struct MenuCmd;
struct TDrawInfo;
struct UIPaintContext;

struct TFontInfo {
  CDuiString sFontName;
  int iSize = 12;
  bool bBold = false;
  bool bUnderline = false;
  bool bItalic = false;
};

enum UILIB_RESOURCETYPE { UILIB_FILE = 1, UILIB_ZIP, UILIB_RESOURCE, UILIB_ZIPRESOURCE };

// The skin tree of one window: its controls by name, focus, capture, hot
// control, option groups, notifications, control timers, fonts, styles and
// DPI. Input arrives through the Inject* calls (hit-tested here and handed to
// the controls' DoEvent), from the window layer or from tests.
class CPaintManagerUI {
 public:
  CPaintManagerUI();
  ~CPaintManagerUI();
  CPaintManagerUI(const CPaintManagerUI&) = delete;
  CPaintManagerUI& operator=(const CPaintManagerUI&) = delete;

  void Init(HWND hWnd, LPCTSTR name = nullptr);
  HWND GetPaintWindow() const { return m_hWndPaint; }
  CDuiString GetName() const { return m_sName; }

  // Process-wide settings.
  static void SetInstance(void* instance);
  // The main message loop; returns the quit code.
  static int MessageLoop();
  static void* GetInstance();
  // The folder of the program's data (skin/, DefaultData/, Font/), ending in
  // "/": beside the executable, or ../share/tq580/ relative to it when installed.
  static CDuiString GetInstancePath();
  static CDuiString GetResourcePath();
  static void SetResourcePath(const CDuiString& path);  // a "/" is appended when missing
  // Changes whenever the resource path does, so caches of found files can tell.
  static uint64_t GetResourcePathSerial();
  static void SetResourceType(int type);
  static int GetResourceType();
  static const std::vector<CPaintManagerUI*>& GetPaintManagers();
  static void SetAllDPI(int dpi);
  // Frees a menu command record that a menu posted to its owner.
  static void DeletePtr(MenuCmd* record);

  // The tree.
  bool AttachDialog(CControlUI* root);
  CControlUI* GetRoot() const { return m_pRoot; }
  bool InitControls(CControlUI* control, CControlUI* parent = nullptr);
  // Forgets a control leaving the tree (names, focus, capture, timers, groups).
  void ReapObjects(CControlUI* control);
  // Deletes a removed control once the event or notification in progress ends.
  void AddDelayedCleanup(CControlUI* control);
  bool IsDispatching() const { return m_dispatchDepth > 0; }

  // Window geometry (the headless window's client size).
  SIZE GetClientSize() const { return m_szClient; }
  void SetClientSize(SIZE size);
  SIZE GetInitSize() const { return m_szInitWindowSize; }
  void SetInitSize(int cx, int cy);
  SIZE GetMinInfo() const { return m_szMinWindow; }
  void SetMinInfo(int cx, int cy) { m_szMinWindow = {cx, cy}; }
  SIZE GetMaxInfo() const { return m_szMaxWindow; }
  void SetMaxInfo(int cx, int cy) { m_szMaxWindow = {cx, cy}; }
  RECT GetSizeBox() const { return m_rcSizeBox; }
  void SetSizeBox(RECT rc) { m_rcSizeBox = rc; }
  RECT GetCaptionRect() const { return m_rcCaption; }
  void SetCaptionRect(RECT rc) { m_rcCaption = rc; }
  // The window's title as a text id; the window is retitled with each language.
  void SetTitleTextId(const CDuiString& id);
  SIZE GetRoundCorner() const { return m_szRoundCorner; }
  void SetRoundCorner(int cx, int cy) { m_szRoundCorner = {cx, cy}; }
  // Lays the tree out when something asked for it.
  void UpdateLayout();
  void NeedUpdate() { m_bUpdateNeeded = true; }
  // Adds the rectangle to the window's dirty region; the window repaints it
  // on its next frame.
  void Invalidate(const RECT& rc);
  // Where invalidated rectangles go: the window layer sets its host here.
  void SetInvalidateSink(std::function<void(const RECT&)> sink) {
    m_invalidateSink = std::move(sink);
  }
  // Told when SetDPI changed the DPI: the window resizes and repaints.
  void SetDpiChangedSink(std::function<void()> sink) { m_dpiChangedSink = std::move(sink); }
  // Lays out when needed and paints the controls meeting rcPaint.
  void Paint(UIPaintContext* context, const RECT& rcPaint);
  // An image attribute parsed, cached per text (and modifier).
  const TDrawInfo* GetDrawInfo(LPCTSTR image, LPCTSTR modify = nullptr);

  // Controls by name (exact case; the first in tree order) and by point.
  CControlUI* FindControl(const CDuiString& name) const;
  CControlUI* FindControl(POINT pt) const;
  CControlUI* FindSubControlByName(CControlUI* parent, const CDuiString& name) const;
  void OnControlNameChanged(CControlUI* control, const CDuiString& oldName);

  bool AddOptionGroup(const CDuiString& group, CControlUI* control);
  const std::vector<CControlUI*>* GetOptionGroup(const CDuiString& group) const;
  void RemoveOptionGroup(const CDuiString& group, CControlUI* control);
  void RemoveAllOptionGroups();

  bool AddNotifier(INotifyUI* notifier);
  bool RemoveNotifier(INotifyUI* notifier);
  // Delivers at once, or later on the UI thread when async or called from
  // another thread (dropped then if the sender is gone). Fills the time,
  // point and virtual window.
  void SendNotify(TNotifyUI& msg, bool async = false);
  void SendNotify(CControlUI* control, LPCTSTR type, WPARAM wParam = 0, LPARAM lParam = 0,
                  bool async = false);

  bool AddMessageFilter(IMessageFilterUI* filter);
  bool RemoveMessageFilter(IMessageFilterUI* filter);
  // Runs the filters; true when one handled the message.
  bool PreMessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes);

  CControlUI* GetFocus() const { return m_pFocus; }
  // Raises "killfocus" for the old and "setfocus" for the new control.
  void SetFocus(CControlUI* control);
  // Moves focus to the next (or previous) enabled, visible tab stop in tree order.
  bool SetNextTabControl(bool forward = true);
  CControlUI* GetHotControl() const { return m_pEventHover; }
  void SetCapture(CControlUI* control) { m_pCapture = control; }
  void ReleaseCapture() { m_pCapture = nullptr; }
  CControlUI* GetCapture() const { return m_pCapture; }
  // A control's visibility or enabled state changed: drop focus, hot and
  // capture that it can no longer hold.
  void OnControlStateChanged(CControlUI* control);
  // The window was hidden or closed: focus ends ("killfocus"), hover and capture too.
  void OnWindowHidden();

  // Input, in client coordinates.
  void InjectMouseMove(POINT pt);
  void InjectButtonDown(POINT pt, uint16_t keyState = 0);
  void InjectButtonUp(POINT pt);
  void InjectDoubleClick(POINT pt);
  void InjectRButtonDown(POINT pt);
  void InjectRButtonUp(POINT pt);
  // delta > 0 scrolls up, < 0 down; one event per notch of 120.
  void InjectWheel(POINT pt, int delta);
  void InjectKeyDown(UINT key, uint16_t keyState = 0);
  void InjectKeyUp(UINT key, uint16_t keyState = 0);
  void InjectChar(char32_t ch);
  void InjectText(const CDuiString& text);
  // A press and release at the control's centre.
  void InjectClick(CControlUI* control);

  // Control timers: periodic until killed; setting an id again restarts it;
  // their ids are separate from window timers; they fire for hidden controls
  // and die with the control. Callable from any thread: a call from another
  // thread is carried out on the UI thread.
  bool SetTimer(CControlUI* control, UINT timerId, UINT elapse);
  bool KillTimer(CControlUI* control, UINT timerId);
  void KillTimer(CControlUI* control);
  void RemoveAllTimers();
  bool HasTimer(CControlUI* control, UINT timerId) const;

  // Fonts: ids are small integers; shared fonts serve every window.
  int AddFont(int id, const CDuiString& name, int size, bool bold, bool underline, bool italic,
              bool shared = false);
  const TFontInfo* GetFontInfo(int id) const;
  void SetDefaultFont(const CDuiString& name, int size, bool bold, bool underline, bool italic,
                      bool shared = false);
  const TFontInfo& GetDefaultFontInfo() const;
  void RemoveAllFonts(bool shared = false);
  // Takes another window's own fonts (a popup drawing that window's controls).
  void CopyFontsFrom(const CPaintManagerUI& other);

  // Attribute lists applied before a control's own: per class tag ("Default")
  // and by name ("Style").
  void AddDefaultAttributeList(const CDuiString& className, const CDuiString& list,
                               bool shared = false);
  CDuiString GetDefaultAttributeList(const CDuiString& className) const;
  void RemoveAllDefaultAttributeList(bool shared = false);
  void AddStyle(const CDuiString& name, const CDuiString& list, bool shared = false);
  CDuiString GetStyle(const CDuiString& name) const;
  void RemoveAllStyle(bool shared = false);

  CDPI* GetDPIObj() { return &m_dpi; }
  void SetDPI(int dpi);
  void ResetDPIAssets();

  // Every control with a resource text of this window re-reads it.
  void ReloadText();

  std::weak_ptr<void> GetLifetimeToken() const { return m_lifetime; }

 private:
  void ApplyTitle();
  friend class DispatchScope;
  void BeginDispatch() { ++m_dispatchDepth; }
  void EndDispatch();
  void DeliverNotify(TNotifyUI& msg);
  void DispatchEvent(CControlUI* control, TEventUI& event);
  void SendEvent(CControlUI* control, int type, POINT pt = POINT{}, WPARAM wParam = 0,
                 char32_t key = 0, uint16_t keyState = 0);
  CControlUI* FindFocusTarget(CControlUI* control) const;
  void ArmTimer(CControlUI* control, UINT timerId, UINT elapse);
  void DisarmTimer(CControlUI* control, UINT timerId);

  struct TimerKey {
    CControlUI* control;
    UINT id;
    friend auto operator<=>(const TimerKey&, const TimerKey&) = default;
  };

  HWND m_hWndPaint = nullptr;
  CDuiString m_sTitleId;
  CDuiString m_sName;
  CControlUI* m_pRoot = nullptr;
  CControlUI* m_pFocus = nullptr;
  CControlUI* m_pEventHover = nullptr;
  CControlUI* m_pEventClick = nullptr;
  CControlUI* m_pEventRClick = nullptr;
  CControlUI* m_pCapture = nullptr;
  // Named controls of the tree by name; unordered, FindControl picks the first in tree order.
  std::unordered_map<std::string, std::unordered_set<CControlUI*>> m_mNameHash;
  std::map<CDuiString, std::vector<CControlUI*>> m_mOptionGroup;
  std::vector<INotifyUI*> m_aNotifiers;
  std::vector<IMessageFilterUI*> m_aMessageFilters;
  std::vector<CControlUI*> m_aDelayedCleanup;
  std::map<TimerKey, IUIScheduler::TimerHandle> m_timers;
  std::map<int, TFontInfo> m_fonts;
  TFontInfo m_defaultFont;
  bool m_bHasDefaultFont = false;
  std::map<CDuiString, CDuiString> m_defaultAttributes;
  std::map<CDuiString, CDuiString> m_styles;
  SIZE m_szClient;
  SIZE m_szInitWindowSize;
  SIZE m_szMinWindow;
  SIZE m_szMaxWindow;
  RECT m_rcSizeBox;
  RECT m_rcCaption;
  SIZE m_szRoundCorner;
  bool m_bUpdateNeeded = true;
  POINT m_ptLastMousePos;
  int m_dispatchDepth = 0;
  CDPI m_dpi;
  std::function<void(const RECT&)> m_invalidateSink;
  std::function<void()> m_dpiChangedSink;
  // Looked up by the image text as it is (no key built): images draw every frame.
  std::map<std::string, std::unique_ptr<TDrawInfo>, std::less<>> m_drawInfos;
  std::shared_ptr<char> m_lifetime;
};

}  // namespace DuiLib

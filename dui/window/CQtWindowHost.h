#pragma once

#include <QBackingStore>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWindow>
#include <vector>

#include "dui/window/DirtyRects.h"
#include "dui/window/IWindowHost.h"
#include "dui/window/LayoutTrace.h"

namespace DuiLib {

class CPaintManagerUI;
class CQtWindowHost;

// The Qt window of a skin window: frameless, painted by the engine into its
// backing store (only the dirty region, once per frame), its input turned into
// skin events.
class SkinQWindow : public QWindow {
 public:
  explicit SkinQWindow(CQtWindowHost* host);
  void Detach() { m_host = nullptr; }
  // Adds to the dirty region; the next frame repaints it.
  void Invalidate(const QRect& rect);
  void InvalidateAll() { Invalidate(QRect(QPoint(0, 0), size())); }
  // Whether the next frame has anything to repaint.
  bool HasDirty() const { return !m_pending.IsEmpty() || !m_dirty.isEmpty(); }

 protected:
  void exposeEvent(QExposeEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void Render(QRegion region);  // a copy: the dirty region is cleared first
  // Events a grabbing popup gets outside itself: to the popup under the
  // pointer, or a press outside all closes them. True when taken.
  bool RouteGrabbedEvent(QMouseEvent* event);

  CQtWindowHost* m_host;
  QBackingStore m_store;
  DirtyRects m_pending;  // invalidated since the dirty region was last merged
  QRegion m_dirty;
  QRegion m_opaque;  // pixels of the store painted since its last resize
};

class CQtWindowHost : public IWindowHost {
 public:
  CQtWindowHost(CWindowWnd* window, HWND hwnd);
  ~CQtWindowHost() override;

  void Show(bool show, bool takeFocus) override;
  bool IsShown() const override;
  void Minimize() override;
  void Maximize() override;
  void Restore() override;
  bool IsMinimized() const override;
  bool IsMaximized() const override;
  SIZE GetClientSize() const override;
  void SetClientSize(SIZE size) override;
  void Center() override;
  void Destroy() override;
  void SetStyle(DWORD style, DWORD exStyle, HWND owner) override;
  void SetPopup(bool popup) override;
  void OnCreated() override;
  void SetModal(bool modal) override;
  void MoveTo(POINT topLeft) override;
  RECT GetScreenRect() const override;
  RECT GetWorkArea() const override;
  void SetIcon(UINT resourceId) override;
  void SetTitle(const std::string& title) override;
  void BringToFront() override;
  void PlaceInside(IWindowHost* other, const RECT& rc, bool child, bool show) override;

  QWindow* GetQWindow() const { return m_qwindow; }
  CPaintManagerUI* GetManager() const;
  HWND GetHWND() const { return m_hwnd; }
  // Logical pixels per layout unit: the window's DPI / 96.
  double Scale() const;
  // The region repainted by the last frame, in layout units (for tests).
  const QRegion& LastPaintedRegion() const { return m_lastPainted; }
  int PaintCount() const { return m_paintCount; }  // frames painted
  // Whether something waits to be repainted by the next frame (for tests).
  bool RepaintPending() const { return m_qwindow && m_qwindow->HasDirty(); }

  // The host of a handle, or null.
  static CQtWindowHost* FromHWND(HWND hwnd);
  // Installs Qt windows as the hosts of every skin window created from now.
  static void Install();

 private:
  friend class SkinQWindow;
  // One frame: each band (device pixels) cleared and painted by the engine.
  void Paint(QPainter& painter, const std::vector<QRect>& bands, const QRegion* dirty = nullptr);
  // The opaque colour a pixel has before the controls paint it: the root's.
  QColor BaseColor() const;
  void Resized();
  void MousePress(QMouseEvent* event, bool doubleClick);
  void MouseRelease(QMouseEvent* event);
  void MouseMove(QMouseEvent* event);
  void Wheel(QWheelEvent* event);
  void Key(QKeyEvent* event, bool down);
  bool InputMethod(QEvent* event);
  void InvalidateUnits(const RECT& rc);
  void ApplyDpi();
  void ScreenChanged();
  void UpdateCursor(POINT pt);
  // A tooltip shows after the pointer rests on a control that has one.
  void UpdateToolTip(POINT pt);
  void ShowToolTip();
  void HideToolTip();
  POINT ToUnits(QPointF pos) const;
  bool InCaption(POINT pt) const;
  bool InputBlocked() const;
  // Raises and activates the innermost modal window.
  void BringModalForward(bool activate = true) const;
  // Asks the window system to activate the window; on Wayland, where the
  // compositor may take that as a hint only, maps it anew if it is still
  // inactive a moment later.
  void Activate();
  void ReturnFocusToOwner() const;
  // A top-level window tells itself of activation (WM_ACTIVATE) and of the
  // pointer entering and leaving it (WM_MOUSEHOVER, WM_MOUSELEAVE), each on
  // a change only. A window counts as active while it or one of the
  // program's popups has the focus.
  bool ReportsActivation() const;
  void UpdateActivation();
  void PointerCrossed(bool inside);

  CWindowWnd* m_window;
  HWND m_hwnd;
  QPointer<SkinQWindow> m_qwindow;
  bool m_popup = false;
  bool m_modal = false;
  bool m_noActivate = false;  // never takes the focus
  bool m_activationCheck = false;  // Activate's later look pending
  bool m_movePending = false;  // pressed on the caption, not yet dragged
  bool m_manualMove = false;
  QPointF m_pressGlobal;
  QPointF m_moveAnchor;
  int m_appliedDpi = 96;
  QRegion m_lastPainted;
  int m_paintCount = 0;
  LayoutTrace m_layoutTrace;
  int m_reportedActive = -1;  // -1: nothing reported yet
  int m_reportedHover = -1;
  QMetaObject::Connection m_focusWatch;
  QTimer m_tipTimer;
  const CControlUI* m_tipControl = nullptr;  // compared only: it may be gone
  POINT m_tipPoint;
};

}  // namespace DuiLib

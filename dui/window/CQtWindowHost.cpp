#include "dui/window/CQtWindowHost.h"

#include "dui/window/AppIcon.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleHints>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "dui/control/CEditUI.h"
#include "dui/core/CPaintManagerUI.h"
#include "dui/core/CResourceManager.h"
#include "dui/render/CRenderEngine.h"
#include "dui/render/WindowRender.h"
#include "dui/window/CWindowWnd.h"
#include "dui/window/FrameBatch.h"
#include "dui/window/PaintBands.h"
#include "platform/desktop/FileDialog.h"
#include "platform/message/MessageQueue.h"
#include "platform/message/Window.h"
#include "platform/trace/DebugOutput.h"

namespace DuiLib {
namespace {

std::map<HWND, CQtWindowHost*>& Hosts() {
  static std::map<HWND, CQtWindowHost*> hosts;
  return hosts;
}

// Open popups: a press in any other skin window closes them.
std::vector<CQtWindowHost*>& Popups() {
  static std::vector<CQtWindowHost*> popups;
  return popups;
}

// The window whose modal loop runs innermost; others ignore input.
std::vector<HWND>& ModalStack() {
  static std::vector<HWND> stack;
  return stack;
}

void ClosePopupsExcept(const CQtWindowHost* keep) {
  const std::vector<CQtWindowHost*> popups = Popups();
  for (CQtWindowHost* popup : popups)
    if (popup != keep) ::PostMessage(popup->GetHWND(), WM_CLOSE, 2 /*IDCANCEL*/, 0);
}

// The newest shown popup holds the pointer and the keyboard, so that on X11
// a click outside every window of the program reaches it (and closes the
// popups), and keys reach it rather than the window manager's bindings or the
// window it opened from, though the window manager never activates it; where
// the platform has no grab this does nothing.
void GrabInputForTopPopup() {
  const auto& popups = Popups();
  for (auto it = popups.rbegin(); it != popups.rend(); ++it) {
    QWindow* window = (*it)->GetQWindow();
    if (window && window->isVisible()) {
      window->setMouseGrabEnabled(true);
      window->setKeyboardGrabEnabled(true);
      return;
    }
  }
}

// The shown popup under a point of the screen, newest first, or null.
CQtWindowHost* PopupAt(QPointF global) {
  const auto& popups = Popups();
  for (auto it = popups.rbegin(); it != popups.rend(); ++it) {
    QWindow* window = (*it)->GetQWindow();
    if (window && window->isVisible() && window->geometry().contains(global.toPoint())) return *it;
  }
  return nullptr;
}

uint16_t KeyState(Qt::KeyboardModifiers modifiers) {
  uint16_t state = 0;
  if (modifiers & Qt::ShiftModifier) state |= UIKEYSTATE_SHIFT;
  if (modifiers & Qt::ControlModifier) state |= UIKEYSTATE_CONTROL;
  return state;
}

// Qt keys as the virtual-key codes the controls compare.
UINT VirtualKey(int key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 0x41 + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return 0x30 + (key - Qt::Key_0);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 0x70 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace:
      return UIKEY_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return UIKEY_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return UIKEY_RETURN;
    case Qt::Key_Shift:
      return UIKEY_SHIFT;
    case Qt::Key_Control:
      return UIKEY_CONTROL;
    case Qt::Key_Escape:
      return UIKEY_ESCAPE;
    case Qt::Key_Space:
      return UIKEY_SPACE;
    case Qt::Key_PageUp:
      return UIKEY_PRIOR;
    case Qt::Key_PageDown:
      return UIKEY_NEXT;
    case Qt::Key_End:
      return UIKEY_END;
    case Qt::Key_Home:
      return UIKEY_HOME;
    case Qt::Key_Left:
      return UIKEY_LEFT;
    case Qt::Key_Up:
      return UIKEY_UP;
    case Qt::Key_Right:
      return UIKEY_RIGHT;
    case Qt::Key_Down:
      return UIKEY_DOWN;
    case Qt::Key_Delete:
      return UIKEY_DELETE;
    default:
      return 0;
  }
}

// Qt's largest window size: no maximum.
constexpr int kUnboundedSize = (1 << 24) - 1;

// How long the pointer rests on a control before its tooltip shows.
constexpr int kToolTipDelayMs = 600;
// How long a compositor has to act on an activation request before the
// window is mapped anew.
constexpr int kActivationBoundMs = 250;

// A control's tooltip: its language text, else the title and text the page
// set (the title in bold above the text); empty when it has none.
QString ToolTipOf(const CControlUI& control) {
  if (!control.GetToolTip().IsEmpty()) {
    // Tooltips name language texts; a text that is no id shows as written.
    return ToQString(CResourceManager::GetInstance()->GetText(control.GetToolTip()));
  }
  const QString title = ToQString(control.GetUserToolTitle()).toHtmlEscaped();
  const QString text = ToQString(control.GetUserToolText()).toHtmlEscaped();
  if (title.isEmpty()) return text.isEmpty() ? QString() : "<p>" + text + "</p>";
  return "<p><b>" + title + "</b><br>" + text + "</p>";
}

Qt::CursorShape CursorShape(int id) {
  switch (id) {
    case 32513:
      return Qt::IBeamCursor;
    case 32514:
      return Qt::WaitCursor;
    case 32515:
      return Qt::CrossCursor;
    case 32516:
      return Qt::UpArrowCursor;
    case 32640:
    case 32646:
      return Qt::SizeAllCursor;
    case 32642:
      return Qt::SizeFDiagCursor;
    case 32643:
      return Qt::SizeBDiagCursor;
    case 32644:
      return Qt::SizeHorCursor;
    case 32645:
      return Qt::SizeVerCursor;
    case 32648:
      return Qt::ForbiddenCursor;
    case 32649:
      return Qt::PointingHandCursor;
    default:
      return Qt::ArrowCursor;
  }
}

CEditUI* FocusedEdit(CPaintManagerUI* manager) {
  if (!manager || !manager->GetFocus()) return nullptr;
  return static_cast<CEditUI*>(manager->GetFocus()->GetInterface("Edit"));
}

}  // namespace

SkinQWindow::SkinQWindow(CQtWindowHost* host) : m_host(host), m_store(this) {
  setSurfaceType(QSurface::RasterSurface);
}

void SkinQWindow::Invalidate(const QRect& rect) {
  // A window that is not on screen keeps no dirty region: its next expose
  // paints it whole.
  if (!isExposed()) {
    m_pending.Clear();
    m_dirty = QRegion();
    return;
  }
  const bool first = !HasDirty();
  m_pending.Add(rect.intersected(QRect(QPoint(0, 0), size())));
  // Qt asks once per frame, unless an open batch paints it.
  if (first && HasDirty() && !FrameBatch::Hold(this)) requestUpdate();
}

void SkinQWindow::exposeEvent(QExposeEvent*) {
  if (isExposed()) Render(QRegion(QRect(QPoint(0, 0), size())));
}

void SkinQWindow::resizeEvent(QResizeEvent*) {
  m_store.resize(size());
  m_opaque = QRegion();  // a resized store holds no pixels yet
  if (m_host) m_host->Resized();
  InvalidateAll();
}

void SkinQWindow::Render(QRegion region) {
  if (!m_pending.IsEmpty()) m_dirty += m_pending.Take();
  m_dirty -= region;
  if (!m_host || region.isEmpty() || size().isEmpty()) return;
  if (m_store.size() != size()) m_store.resize(size());
  const std::vector<QRect> bands = PaintBands(region);
  QRegion painted;
  for (const QRect& band : bands) painted += band;
  m_store.beginPaint(painted);
  {
    // A window without alpha keeps what its store showed (one with alpha has
    // the region cleared by beginPaint), so pixels of the bands outside the
    // region hold. Not on Wayland: its store paints into whichever buffer the
    // compositor has released, and pixels left alone there may never have
    // been painted.
    static const bool swapsBuffers = QGuiApplication::platformName().startsWith("wayland");
    const bool keeps = !format().hasAlpha() && !swapsBuffers;
    QPainter painter(m_store.paintDevice());
    if (!requestedFormat().hasAlpha()) {
      // Pixels start opaque, the first time they are painted (or every time,
      // where the store does not keep them): the window says it is opaque,
      // and pixels the controls leave alone (gaps between keys, the edges of
      // keys between two pixels) must not let the desktop show through.
      const QRegion fresh = keeps ? painted - m_opaque : painted;
      if (!fresh.isEmpty()) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        const QColor base = m_host->BaseColor();
        for (const QRect& rect : fresh) painter.fillRect(rect, base);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        if (keeps) m_opaque += fresh;
      }
    }
    m_host->Paint(painter, bands, keeps ? &region : nullptr);
  }
  m_store.endPaint();
  m_store.flush(painted);
}
bool SkinQWindow::RouteGrabbedEvent(QMouseEvent* event) {
  // Only a popup holding the pointer sees events outside itself.
  if (!m_host || !m_host->m_popup ||
      QRect(QPoint(0, 0), size()).contains(event->position().toPoint()))
    return false;
  CQtWindowHost* under = PopupAt(event->globalPosition());
  if (!under) {
    // Outside every popup: a press closes them all and goes no further.
    if (event->type() == QEvent::MouseButtonPress) ClosePopupsExcept(nullptr);
    if (event->type() == QEvent::MouseMove && m_host->GetManager())
      m_host->GetManager()->InjectMouseMove({-1, -1});
    return true;
  }
  // Over another popup (a parent menu): it gets the event at its own place.
  QMouseEvent routed(event->type(), under->GetQWindow()->mapFromGlobal(event->globalPosition()),
                     event->globalPosition(), event->button(), event->buttons(),
                     event->modifiers());
  if (event->type() == QEvent::MouseButtonPress) under->MousePress(&routed, false);
  if (event->type() == QEvent::MouseButtonDblClick) under->MousePress(&routed, true);
  if (event->type() == QEvent::MouseButtonRelease) under->MouseRelease(&routed);
  if (event->type() == QEvent::MouseMove) under->MouseMove(&routed);
  return true;
}
void SkinQWindow::mousePressEvent(QMouseEvent* event) {
  if (m_host && !RouteGrabbedEvent(event)) m_host->MousePress(event, false);
}
void SkinQWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (m_host && !RouteGrabbedEvent(event)) m_host->MouseRelease(event);
}
void SkinQWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  if (m_host && !RouteGrabbedEvent(event)) m_host->MousePress(event, true);
}
void SkinQWindow::mouseMoveEvent(QMouseEvent* event) {
  if (m_host && !RouteGrabbedEvent(event)) m_host->MouseMove(event);
}
void SkinQWindow::wheelEvent(QWheelEvent* event) {
  if (m_host) m_host->Wheel(event);
}
void SkinQWindow::keyPressEvent(QKeyEvent* event) {
  if (m_host) m_host->Key(event, true);
}
void SkinQWindow::keyReleaseEvent(QKeyEvent* event) {
  if (m_host) m_host->Key(event, false);
}
void SkinQWindow::focusOutEvent(QFocusEvent* event) {
  // A popup that loses the focus to a window other than its own popups closes.
  if (m_host && m_host->m_popup) {
    const HWND hwnd = m_host->GetHWND();
    QTimer::singleShot(0, [hwnd] {
      CQtWindowHost* host = CQtWindowHost::FromHWND(hwnd);
      if (!host) return;
      const QWindow* focus = QGuiApplication::focusWindow();
      for (const CQtWindowHost* popup : Popups())
        if (focus && popup->GetQWindow() == focus) return;
      if (focus) ::PostMessage(hwnd, WM_CLOSE, 2, 0);
    });
  }
  QWindow::focusOutEvent(event);
}
bool SkinQWindow::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::InputMethodQuery:
    case QEvent::InputMethod:
      if (m_host && m_host->InputMethod(event)) return true;
      break;
    case QEvent::Enter:
      if (m_host) m_host->PointerCrossed(true);
      break;
    case QEvent::Leave:
      if (m_host) m_host->HideToolTip();
      if (m_host && m_host->GetManager()) m_host->GetManager()->InjectMouseMove({-1, -1});
      if (m_host) m_host->PointerCrossed(false);
      break;
    case QEvent::Close:
      // The close button of a window manager asks as the system menu does.
      if (m_host) {
        ::PostMessage(m_host->GetHWND(), WM_SYSCOMMAND, SC_CLOSE, 0);
        event->ignore();
        return true;
      }
      break;
    default:
      break;
  }
  if (event->type() == QEvent::UpdateRequest) {
    if (!m_pending.IsEmpty()) m_dirty += m_pending.Take();
    if (!m_dirty.isEmpty() && isExposed()) Render(m_dirty);
    return true;
  }
  return QWindow::event(event);
}

CQtWindowHost::CQtWindowHost(CWindowWnd* window, HWND hwnd)
    : m_window(window), m_hwnd(hwnd), m_qwindow(new SkinQWindow(this)) {
  m_qwindow->setFlags(Qt::Window | Qt::FramelessWindowHint);
  m_qwindow->setTitle(QString::fromUtf8(platform::GetWindowTitle(hwnd)).trimmed());
  // The class name goes to the window's role, where scripts find a window
  // whatever its title's language.
  m_qwindow->setProperty("_q_xcb_wm_window_role",
                         QByteArray(window->GetWindowClassName()));
  m_qwindow->setProperty(platform::kWindowHandleProperty, reinterpret_cast<quintptr>(hwnd));
  m_qwindow->setIcon(LoadAppIcon());  // every window carries the program's icon
  Hosts()[hwnd] = this;
  QObject::connect(m_qwindow, &QWindow::screenChanged, m_qwindow,
                   [this](QScreen*) { ScreenChanged(); });
  m_focusWatch = QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, m_qwindow,
                                  [this](QWindow* focus) {
                                    // The desktop activated a window a modal child blocks
                                    // (a click on it): the child comes forward instead.
                                    if (focus && focus == m_qwindow && !m_popup && InputBlocked())
                                      BringModalForward();
                                    UpdateActivation();
                                  });
  m_tipTimer.setSingleShot(true);
  m_tipTimer.setInterval(kToolTipDelayMs);
  QObject::connect(&m_tipTimer, &QTimer::timeout, [this] { ShowToolTip(); });
}

CQtWindowHost::~CQtWindowHost() { Destroy(); }

CQtWindowHost* CQtWindowHost::FromHWND(HWND hwnd) {
  const auto it = Hosts().find(hwnd);
  return it == Hosts().end() ? nullptr : it->second;
}

void CQtWindowHost::Install() {
  SetWindowHostFactory([](CWindowWnd* window, HWND hwnd) -> std::unique_ptr<IWindowHost> {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
      DebugOutput("skin: no GUI application for a window\n");
      return nullptr;
    }
    return std::make_unique<CQtWindowHost>(window, hwnd);
  });
}

CPaintManagerUI* CQtWindowHost::GetManager() const {
  return m_window ? m_window->GetPaintManagerUI() : nullptr;
}

double CQtWindowHost::Scale() const {
  const CPaintManagerUI* manager = GetManager();
  const int dpi = manager ? const_cast<CPaintManagerUI*>(manager)->GetDPIObj()->GetDPI() : 96;
  return dpi / 96.0;
}

void CQtWindowHost::Show(bool show, bool takeFocus) {
  if (!m_qwindow) return;
  if (!show) {
    m_qwindow->hide();
    // A hidden window is neither active nor under the pointer, whatever the
    // window system still says.
    UpdateActivation();
    PointerCrossed(false);
    return;
  }
  // Shown without focus means not activated now; the window still takes the
  // focus later (a click, the taskbar), unless it never takes any.
  m_qwindow->setFlag(Qt::WindowDoesNotAcceptFocus, m_noActivate && !takeFocus && !m_popup);
  m_qwindow->setProperty("_q_showWithoutActivating", !takeFocus);
  m_qwindow->show();
  if (takeFocus) m_qwindow->requestActivate();
  if (m_popup) GrabInputForTopPopup();
  // A window first shown while its modal child is open would cover that child
  // where no window manager keeps transients above: the child comes forward.
  if (!m_popup && InputBlocked()) BringModalForward(takeFocus);
  // Where the window system reports no activation, the window starts out
  // inactive rather than assumed active and looked at.
  UpdateActivation();
}

bool CQtWindowHost::IsShown() const { return m_qwindow && m_qwindow->isVisible(); }
void CQtWindowHost::Minimize() {
  if (m_qwindow) m_qwindow->showMinimized();
}
void CQtWindowHost::Maximize() {
  if (m_qwindow) m_qwindow->showMaximized();
}
void CQtWindowHost::Restore() {
  if (!m_qwindow) return;
  // A hidden window only changes its state: showing it here would map it
  // before it has its size.
  if (!m_qwindow->isVisible())
    m_qwindow->setWindowStates(Qt::WindowNoState);
  else
    m_qwindow->showNormal();
}
bool CQtWindowHost::IsMinimized() const {
  return m_qwindow && (m_qwindow->windowStates() & Qt::WindowMinimized);
}
bool CQtWindowHost::IsMaximized() const {
  return m_qwindow && (m_qwindow->windowStates() & Qt::WindowMaximized);
}

SIZE CQtWindowHost::GetClientSize() const {
  if (!m_qwindow) return {};
  const double scale = Scale();
  return {std::lround(m_qwindow->width() / scale), std::lround(m_qwindow->height() / scale)};
}

void CQtWindowHost::SetClientSize(SIZE size) {
  if (!m_qwindow) return;
  const double scale = Scale();
  const QSize fixed(static_cast<int>(std::lround(size.cx * scale)),
                    static_cast<int>(std::lround(size.cy * scale)));
  // Skin windows are not resizable: the minimum and maximum size say so, and
  // the window manager never configures them to another size.
  m_qwindow->setMinimumSize(QSize(0, 0));
  m_qwindow->setMaximumSize(QSize(kUnboundedSize, kUnboundedSize));
  m_qwindow->resize(fixed);
  m_qwindow->setMinimumSize(fixed);
  m_qwindow->setMaximumSize(fixed);
}

void CQtWindowHost::Center() {
  if (!m_qwindow) return;
  if (QGuiApplication::platformName().startsWith("wayland")) return;  // the compositor places
  QRect area = m_qwindow->screen() ? m_qwindow->screen()->availableGeometry() : QRect();
  if (const QWindow* owner = m_qwindow->transientParent(); owner && owner->isVisible())
    area = owner->geometry();
  if (area.isEmpty()) return;
  m_qwindow->setPosition(area.center() - QPoint(m_qwindow->width() / 2, m_qwindow->height() / 2));
}

void CQtWindowHost::Destroy() {
  QObject::disconnect(m_focusWatch);
  Hosts().erase(m_hwnd);
  auto& popups = Popups();
  const bool wasPopup = std::find(popups.begin(), popups.end(), this) != popups.end();
  popups.erase(std::remove(popups.begin(), popups.end(), this), popups.end());
  auto& modal = ModalStack();
  modal.erase(std::remove(modal.begin(), modal.end(), m_hwnd), modal.end());
  if (CPaintManagerUI* manager = GetManager()) {
    manager->SetInvalidateSink(nullptr);
    manager->SetDpiChangedSink(nullptr);
  }
  if (m_qwindow) {
    m_qwindow->Detach();
    if (wasPopup) {
      m_qwindow->setMouseGrabEnabled(false);
      m_qwindow->setKeyboardGrabEnabled(false);
    }
    m_qwindow->hide();
    if (m_modal) ReturnFocusToOwner();  // a modal window closed inside its loop
    m_qwindow->deleteLater();  // may be inside one of its own events
    m_qwindow = nullptr;
  }
  m_window = nullptr;
  if (wasPopup) GrabInputForTopPopup();  // back to the menu a submenu came from
}

void CQtWindowHost::SetStyle(DWORD style, DWORD exStyle, HWND owner) {
  if (!m_qwindow) return;
  Qt::WindowFlags flags = Qt::FramelessWindowHint;
  CQtWindowHost* parent = FromHWND(owner);
  // A window with an owner is its dialog: transient for it, above it and
  // without a taskbar entry of its own.
  flags |= (exStyle & WS_EX_TOOLWINDOW) ? Qt::Tool : parent ? Qt::Dialog : Qt::Window;
  if (exStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
  m_noActivate = (exStyle & WS_EX_NOACTIVATE) != 0;
  if (m_noActivate) flags |= Qt::WindowDoesNotAcceptFocus;
  m_qwindow->setFlags(flags);
  (void)style;
  if (parent) m_qwindow->setTransientParent(parent->GetQWindow());
}

void CQtWindowHost::SetPopup(bool popup) {
  m_popup = popup;
  if (!m_qwindow) return;
  m_qwindow->setFlags(popup ? (Qt::Popup | Qt::FramelessWindowHint)
                            : (Qt::Window | Qt::FramelessWindowHint));
  auto& popups = Popups();
  popups.erase(std::remove(popups.begin(), popups.end(), this), popups.end());
  if (popup) popups.push_back(this);
}

void CQtWindowHost::OnCreated() {
  CPaintManagerUI* manager = GetManager();
  if (!manager) return;
  manager->SetInvalidateSink([this](const RECT& rc) { InvalidateUnits(rc); });
  manager->SetDpiChangedSink([this] { ApplyDpi(); });
  m_appliedDpi = manager->GetDPIObj()->GetDPI();
  SetClientSize(manager->GetClientSize());
}

void CQtWindowHost::SetModal(bool modal) {
  m_modal = modal;
  auto& stack = ModalStack();
  stack.erase(std::remove(stack.begin(), stack.end(), m_hwnd), stack.end());
  if (modal) stack.push_back(m_hwnd);
  if (m_qwindow && !m_qwindow->isVisible())
    m_qwindow->setModality(modal ? Qt::ApplicationModal : Qt::NonModal);
  if (!modal) ReturnFocusToOwner();
}

void CQtWindowHost::ReturnFocusToOwner() const {
  // The owner takes the focus back when its modal child ends, so what the
  // user types next reaches it.
  QWindow* owner = m_qwindow ? m_qwindow->transientParent() : nullptr;
  if (owner && owner->isVisible() && !(owner->windowStates() & Qt::WindowMinimized))
    owner->requestActivate();
}

void CQtWindowHost::BringModalForward(bool activate) const {
  const auto& stack = ModalStack();
  CQtWindowHost* top = stack.empty() ? nullptr : FromHWND(stack.back());
  if (!top || !top->m_qwindow || !top->m_qwindow->isVisible()) return;
  top->m_qwindow->raise();
  if (activate) top->Activate();
}

void CQtWindowHost::Activate() {
  m_qwindow->requestActivate();  // xdg-activation on Wayland, where offered
  // A compositor may only mark the window urgent (sway's default), leaving it
  // under the window just clicked. A newly mapped window is focused and put
  // on top, so a window still inactive after the bound is mapped anew.
  if (m_activationCheck || !QGuiApplication::platformName().startsWith("wayland")) return;
  m_activationCheck = true;
  const HWND hwnd = m_hwnd;
  QTimer::singleShot(kActivationBoundMs, m_qwindow, [hwnd] {
    CQtWindowHost* host = FromHWND(hwnd);
    if (!host || !host->m_qwindow) return;
    host->m_activationCheck = false;
    QWindow* window = host->m_qwindow;
    // Not isActive(): that counts a dialog active while its owner has the focus.
    if (!window->isVisible() || QGuiApplication::focusWindow() == window) return;
    DebugOutput("skin: window not activated by the compositor, mapped anew\n");
    window->hide();
    window->show();
    window->requestActivate();
  });
}

bool CQtWindowHost::InputBlocked() const {
  const auto& stack = ModalStack();
  if (stack.empty() || stack.back() == m_hwnd) return false;
  // Popups opened above the modal window (its menus, drop-downs) stay usable.
  if (m_popup && m_qwindow && m_qwindow->transientParent()) {
    const CQtWindowHost* top = FromHWND(stack.back());
    for (const QWindow* w = m_qwindow->transientParent(); w; w = w->transientParent())
      if (top && w == top->GetQWindow()) return false;
  }
  return true;
}

void CQtWindowHost::MoveTo(POINT topLeft) {
  if (m_qwindow) m_qwindow->setPosition(static_cast<int>(topLeft.x), static_cast<int>(topLeft.y));
}

RECT CQtWindowHost::GetScreenRect() const {
  if (!m_qwindow) return {};
  const QRect g = m_qwindow->geometry();
  return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

RECT CQtWindowHost::GetWorkArea() const {
  // Where windows do not know their place on the screen, a popup stays inside
  // the window it opens from: a compositor that had to move it would flip it
  // about a point, over the control it belongs to.
  if (const QWindow* owner = m_qwindow ? m_qwindow->transientParent() : nullptr;
      owner && m_popup && QGuiApplication::platformName().startsWith("wayland")) {
    const QRect g = owner->geometry();
    return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
  }
  const QScreen* screen =
      m_qwindow && m_qwindow->screen() ? m_qwindow->screen() : QGuiApplication::primaryScreen();
  if (!screen) return IWindowHost::GetWorkArea();
  const QRect g = screen->availableGeometry();
  return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void CQtWindowHost::SetTitle(const std::string& title) {
  if (m_qwindow) m_qwindow->setTitle(QString::fromUtf8(title));
}

void CQtWindowHost::SetIcon(UINT) {
  if (m_qwindow) m_qwindow->setIcon(LoadAppIcon());
}

void CQtWindowHost::PlaceInside(IWindowHost* other, const RECT& rc, bool child, bool show) {
  if (!m_qwindow) return;
  auto* outer = dynamic_cast<CQtWindowHost*>(other);
  QWindow* outerWindow = outer ? outer->GetQWindow() : nullptr;
  const double scale = outer ? outer->Scale() : 1.0;
  QRect geometry(static_cast<int>(std::lround(rc.left * scale)),
                 static_cast<int>(std::lround(rc.top * scale)),
                 static_cast<int>(std::lround((rc.right - rc.left) * scale)),
                 static_cast<int>(std::lround((rc.bottom - rc.top) * scale)));
  if (child && outerWindow) {
    if (m_qwindow->parent() != outerWindow) m_qwindow->setParent(outerWindow);
  } else if (outerWindow) {
    geometry.translate(outerWindow->position());
  }
  m_qwindow->setFlag(Qt::WindowDoesNotAcceptFocus, true);  // shown, never activated
  m_qwindow->setGeometry(geometry);
  m_qwindow->setVisible(show);
}

void CQtWindowHost::BringToFront() {
  if (!m_qwindow) return;
  m_qwindow->show();
  m_qwindow->raise();
  m_qwindow->requestActivate();
  if (!m_popup && InputBlocked()) BringModalForward(true);
}

bool CQtWindowHost::ReportsActivation() const {
  return m_qwindow && m_window && !m_popup && !m_qwindow->parent();
}

void CQtWindowHost::UpdateActivation() {
  if (!ReportsActivation()) return;
  bool active = m_qwindow->isVisible() && m_qwindow->isActive();
  if (!active && m_qwindow->isVisible()) {
    // A popup of the program (a menu, a drop-down) keeps its owner active.
    const QWindow* focus = QGuiApplication::focusWindow();
    for (const CQtWindowHost* popup : Popups())
      if (focus && popup->GetQWindow() == focus) active = true;
  }
  if (m_reportedActive == static_cast<int>(active)) return;
  m_reportedActive = active ? 1 : 0;
  const WPARAM state =
      !active ? WA_INACTIVE
              : (QGuiApplication::mouseButtons() != Qt::NoButton ? WA_CLICKACTIVE : WA_ACTIVE);
  ::SendMessage(m_hwnd, WM_ACTIVATE, state, 0);
}

void CQtWindowHost::PointerCrossed(bool inside) {
  if (!ReportsActivation() || m_reportedHover == static_cast<int>(inside)) return;
  if (inside && !m_qwindow->isVisible()) return;
  m_reportedHover = inside ? 1 : 0;
  ::SendMessage(m_hwnd, inside ? WM_MOUSEHOVER : WM_MOUSELEAVE, 0, 0);
}

POINT CQtWindowHost::ToUnits(QPointF pos) const {
  const double scale = Scale();
  return {static_cast<long>(std::floor(pos.x() / scale)),
          static_cast<long>(std::floor(pos.y() / scale))};
}

void CQtWindowHost::InvalidateUnits(const RECT& rc) {
  if (!m_qwindow) return;
  const double scale = Scale();
  const QRect logical(QPoint(static_cast<int>(std::floor(rc.left * scale)),
                             static_cast<int>(std::floor(rc.top * scale))),
                      QPoint(static_cast<int>(std::ceil(rc.right * scale)) - 1,
                             static_cast<int>(std::ceil(rc.bottom * scale)) - 1));
  m_qwindow->Invalidate(logical);  // coalesced into the next frame
}

void CQtWindowHost::ApplyDpi() {
  CPaintManagerUI* manager = GetManager();
  if (!manager || !m_qwindow) return;
  const int dpi = manager->GetDPIObj()->GetDPI();
  if (dpi == m_appliedDpi) return;
  m_appliedDpi = dpi;
  SetClientSize(manager->GetClientSize());
  m_qwindow->InvalidateAll();
}

void CQtWindowHost::ScreenChanged() {
  if (!m_qwindow || !m_hwnd) return;
  const QScreen* screen = m_qwindow->screen();
  if (!screen) return;
  // The window's new DPI and the rectangle it would take there.
  const int dpi = std::max(96, static_cast<int>(std::lround(screen->logicalDotsPerInch())));
  static RECT suggested;
  const QRect g = m_qwindow->geometry();
  suggested = {g.left(), g.top(), g.left() + g.width() * dpi / m_appliedDpi,
               g.top() + g.height() * dpi / m_appliedDpi};
  ::SendMessage(m_hwnd, WM_DPICHANGED, static_cast<WPARAM>(dpi | (dpi << 16)),
                reinterpret_cast<LPARAM>(&suggested));
}

void CQtWindowHost::Paint(QPainter& painter, const std::vector<QRect>& bands,
                         const QRegion* dirty) {
  CPaintManagerUI* manager = GetManager();
  if (!manager || !m_qwindow) return;
  // The window asked for no alpha, so it is opaque, even where the platform's
  // buffers carry an alpha channel (Wayland's do) that would show through.
  const QColor base =
      m_qwindow->requestedFormat().hasAlpha() ? QColor(Qt::transparent) : BaseColor();
  m_lastPainted = PaintWindowRects(painter, *manager, Scale() * m_qwindow->devicePixelRatio(),
                                   bands, dirty, base);
  ++m_paintCount;
  if (!LayoutTrace::Folder().empty())
    m_layoutTrace.AfterPaint(*manager, m_window->GetWindowClassName(), m_qwindow->winId(),
                             Scale() * m_qwindow->devicePixelRatio());
}

QColor CQtWindowHost::BaseColor() const {
  const CPaintManagerUI* manager = GetManager();
  const CControlUI* root = manager ? const_cast<CPaintManagerUI*>(manager)->GetRoot() : nullptr;
  const DWORD color = root ? root->GetBkColor() : 0;
  return QColor::fromRgb(0xFF000000u | color);
}

void CQtWindowHost::Resized() {
  CPaintManagerUI* manager = GetManager();
  if (!manager || !m_qwindow) return;
  const SIZE size = GetClientSize();
  const SIZE now = manager->GetClientSize();
  if (size.cx != now.cx || size.cy != now.cy) manager->SetClientSize(size);
}

bool CQtWindowHost::InCaption(POINT pt) const {
  CPaintManagerUI* manager = GetManager();
  if (!manager) return false;
  const RECT caption = manager->GetCaptionRect();
  const SIZE client = manager->GetClientSize();
  if (!(pt.x >= caption.left && pt.x < client.cx - caption.right && pt.y >= caption.top &&
        pt.y < caption.bottom))
    return false;
  // Controls that take clicks keep them inside the caption.
  CControlUI* control = manager->FindControl(pt);
  if (!control) return true;
  for (const char* kind : {"Button", "Edit", "Combo", "Slider", "List", "ListItem", "ColorPalette"})
    if (control->GetInterface(kind)) return false;
  return true;
}

void CQtWindowHost::MousePress(QMouseEvent* event, bool doubleClick) {
  CPaintManagerUI* manager = GetManager();
  HideToolTip();
  if (InputBlocked()) {
    // A click on a window a modal child blocks brings that child forward.
    if (!m_popup) BringModalForward();
    return;
  }
  if (!manager) return;
  if (!m_popup) ClosePopupsExcept(nullptr);
  const POINT pt = ToUnits(event->position());
  if (event->button() == Qt::RightButton) {
    manager->InjectRButtonDown(pt);
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  if (!doubleClick && InCaption(pt) && m_qwindow) {
    // The move starts once the pointer has gone the drag distance with the
    // button held, so a click or a tap never leaves a move running.
    m_movePending = true;
    m_pressGlobal = event->globalPosition();
    m_moveAnchor = event->globalPosition() - QPointF(m_qwindow->position());
    return;
  }
  if (doubleClick)
    manager->InjectDoubleClick(pt);
  else
    manager->InjectButtonDown(pt, KeyState(event->modifiers()));
}

void CQtWindowHost::MouseRelease(QMouseEvent* event) {
  CPaintManagerUI* manager = GetManager();
  m_manualMove = false;
  if (std::exchange(m_movePending, false)) return;
  if (!manager || InputBlocked()) return;
  const POINT pt = ToUnits(event->position());
  if (event->button() == Qt::RightButton) {
    manager->InjectRButtonUp(pt);
    return;
  }
  if (event->button() == Qt::LeftButton) manager->InjectButtonUp(pt);
}

void CQtWindowHost::MouseMove(QMouseEvent* event) {
  CPaintManagerUI* manager = GetManager();
  if (m_movePending && m_qwindow) {
    if (!(event->buttons() & Qt::LeftButton)) {
      m_movePending = false;  // the release went elsewhere
    } else {
      const QPointF moved = event->globalPosition() - m_pressGlobal;
      if (moved.manhattanLength() < QGuiApplication::styleHints()->startDragDistance()) return;
      m_movePending = false;
      // Without a window manager the window follows the pointer while held.
      if (!m_qwindow->startSystemMove()) m_manualMove = true;
    }
  }
  if (m_manualMove && m_qwindow) {
    m_qwindow->setPosition((event->globalPosition() - m_moveAnchor).toPoint());
    return;
  }
  if (!manager || InputBlocked()) return;
  const POINT pt = ToUnits(event->position());
  manager->InjectMouseMove(pt);
  UpdateCursor(pt);
  UpdateToolTip(pt);
}

void CQtWindowHost::UpdateToolTip(POINT pt) {
  CPaintManagerUI* manager = GetManager();
  const CControlUI* control = manager ? manager->FindControl(pt) : nullptr;
  m_tipPoint = pt;
  if (control == m_tipControl) return;
  HideToolTip();
  m_tipControl = control;
  if (control && !ToolTipOf(*control).isEmpty()) m_tipTimer.start();
}

void CQtWindowHost::ShowToolTip() {
  CPaintManagerUI* manager = GetManager();
  if (!manager || !m_qwindow || InputBlocked()) return;
  // The control under the pointer now, so a control removed meanwhile is never read.
  CControlUI* control = manager->FindControl(m_tipPoint);
  if (!control || control != m_tipControl) return;
  const QString text = ToolTipOf(*control);
  if (text.isEmpty()) return;
  const double scale = Scale();
  const QPoint at(static_cast<int>(m_tipPoint.x * scale), static_cast<int>(m_tipPoint.y * scale));
  QToolTip::showText(m_qwindow->mapToGlobal(at) + QPoint(12, 18), text);
}

void CQtWindowHost::HideToolTip() {
  m_tipTimer.stop();
  m_tipControl = nullptr;
  if (QToolTip::isVisible()) QToolTip::hideText();
}

void CQtWindowHost::UpdateCursor(POINT pt) {
  CPaintManagerUI* manager = GetManager();
  if (!manager || !m_qwindow) return;
  CControlUI* control = manager->FindControl(pt);
  int id = control ? control->GetCursor() : 0;
  if (!id && control && control->GetInterface("Edit")) id = 32513;
  const Qt::CursorShape shape = CursorShape(id);
  if (m_qwindow->cursor().shape() != shape) m_qwindow->setCursor(shape);
}

void CQtWindowHost::Wheel(QWheelEvent* event) {
  CPaintManagerUI* manager = GetManager();
  if (!manager || InputBlocked()) return;
  const int delta = event->angleDelta().y();
  if (delta != 0) manager->InjectWheel(ToUnits(event->position()), delta);
}

void CQtWindowHost::Key(QKeyEvent* event, bool down) {
  CPaintManagerUI* manager = GetManager();
  if (!manager || InputBlocked()) return;
  const UINT key = VirtualKey(event->key());
  const uint16_t state = KeyState(event->modifiers());
  if (!down) {
    if (key) manager->InjectKeyUp(key, state);
    return;
  }
  if (m_popup && key == UIKEY_ESCAPE) {
    ::PostMessage(m_hwnd, WM_CLOSE, 2, 0);
    return;
  }
  if (key) manager->InjectKeyDown(key, state);
  CEditUI* edit = FocusedEdit(manager);
  if (edit && event->matches(QKeySequence::Paste)) {
    if (const QClipboard* clipboard = QGuiApplication::clipboard())
      edit->ReplaceSel(FromQString(clipboard->text()));
    return;
  }
  // A password is never copied out; the selection is what is copied or cut.
  const bool copy = event->matches(QKeySequence::Copy);
  const bool cut = event->matches(QKeySequence::Cut);
  if (edit && (copy || cut)) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const CDuiString selected = edit->GetSelText();
    if (!clipboard || edit->IsPasswordMode() || selected.IsEmpty()) return;
    clipboard->setText(ToQString(selected));
    if (cut && !edit->IsReadOnly()) edit->ReplaceSel(CDuiString());
    return;
  }
  if (event->modifiers() & Qt::ControlModifier) return;
  const QString text = event->text();
  for (const uint ch : text.toUcs4())
    if (ch >= 0x20 && ch != 0x7F) manager->InjectChar(static_cast<char32_t>(ch));
}

bool CQtWindowHost::InputMethod(QEvent* event) {
  CPaintManagerUI* manager = GetManager();
  CEditUI* edit = FocusedEdit(manager);
  if (event->type() == QEvent::InputMethodQuery) {
    auto* query = static_cast<QInputMethodQueryEvent*>(event);
    const bool enabled = edit && edit->IsEnabled() && !edit->IsReadOnly() && !InputBlocked();
    if (query->queries() & Qt::ImEnabled) query->setValue(Qt::ImEnabled, enabled);
    if (edit && (query->queries() & Qt::ImCursorRectangle)) {
      const RECT caret = edit->GetCaretRect();
      const double scale = Scale();
      query->setValue(Qt::ImCursorRectangle, QRectF(caret.left * scale, caret.top * scale,
                                                    (caret.right - caret.left) * scale,
                                                    (caret.bottom - caret.top) * scale));
    }
    if (edit && (query->queries() & Qt::ImSurroundingText))
      query->setValue(Qt::ImSurroundingText, ToQString(edit->GetText()));
    if (edit && (query->queries() & Qt::ImCursorPosition))
      query->setValue(Qt::ImCursorPosition,
                      static_cast<int>(ToQString(edit->GetText().Left(edit->GetCaret())).size()));
    query->accept();
    return true;
  }
  auto* input = static_cast<QInputMethodEvent*>(event);
  if (!edit || InputBlocked()) {
    input->ignore();
    return true;
  }
  // The commit goes through the edit's own typing rules (limits, digits only).
  if (!input->commitString().isEmpty()) manager->InjectText(FromQString(input->commitString()));
  edit->SetPreeditText(FromQString(input->preeditString()));
  input->accept();
  return true;
}

}  // namespace DuiLib

#include "platform/desktop/Screen.h"

#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <mutex>

#include "platform/message/MessageQueue.h"

namespace platform {
namespace {

std::mutex g_mutex;
ScreenGeometrySource g_source;

ScreenRect FromQRect(const QRect& r) {
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

ScreenGeometry RealPrimaryScreen() {
  const ScreenGeometry fallback{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}};
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return fallback;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return fallback;
  return {FromQRect(screen->geometry()), FromQRect(screen->availableGeometry())};
}

// Watches the screens for one window; replaced when another window asks.
struct DisplayWatch {
  HWND hwnd = nullptr;
  UINT msg = 0;
  QMetaObject::Connection added, removed, primary;
  std::vector<QMetaObject::Connection> perScreen;

  void Disconnect() {
    QObject::disconnect(added);
    QObject::disconnect(removed);
    QObject::disconnect(primary);
    for (auto& c : perScreen) QObject::disconnect(c);
    perScreen.clear();
  }
};
DisplayWatch g_watch;

void Notify() {
  if (g_watch.hwnd) ::PostMessage(g_watch.hwnd, g_watch.msg, 0, 0);
}

void WatchScreen(QScreen* screen) {
  g_watch.perScreen.push_back(
      QObject::connect(screen, &QScreen::geometryChanged, [] { Notify(); }));
}

}  // namespace

ScreenGeometry PrimaryScreenGeometry() {
  {
    std::lock_guard lock(g_mutex);
    if (g_source) return g_source();
  }
  return RealPrimaryScreen();
}

ScreenPoint CursorPosition() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    const QPoint p = QCursor::pos();
    return {p.x(), p.y()};
  }
  const ScreenGeometry g = PrimaryScreenGeometry();
  return {(g.full.left + g.full.right) / 2, (g.full.top + g.full.bottom) / 2};
}

ScreenGeometrySource SetScreenGeometrySource(ScreenGeometrySource source) {
  std::lock_guard lock(g_mutex);
  std::swap(source, g_source);
  return source;
}

void PostOnDisplayChange(HWND hwnd, UINT msg) {
  g_watch.Disconnect();
  g_watch.hwnd = hwnd;
  g_watch.msg = msg;
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!hwnd || !app) return;
  g_watch.added = QObject::connect(app, &QGuiApplication::screenAdded, [](QScreen* s) {
    WatchScreen(s);
    Notify();
  });
  g_watch.removed =
      QObject::connect(app, &QGuiApplication::screenRemoved, [](QScreen*) { Notify(); });
  g_watch.primary =
      QObject::connect(app, &QGuiApplication::primaryScreenChanged, [](QScreen*) { Notify(); });
  for (QScreen* s : QGuiApplication::screens()) WatchScreen(s);
}

}  // namespace platform

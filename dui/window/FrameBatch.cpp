#include "dui/window/FrameBatch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <vector>

namespace DuiLib {
namespace {

int g_depth = 0;

std::vector<QPointer<QWindow>>& Held() {
  static std::vector<QPointer<QWindow>> held;
  return held;
}

}  // namespace

FrameBatch::FrameBatch() { ++g_depth; }

FrameBatch::~FrameBatch() {
  if (--g_depth > 0) return;
  std::vector<QPointer<QWindow>> held;
  held.swap(Held());
  for (const QPointer<QWindow>& window : held) {
    if (window.isNull()) continue;
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(window.data(), &request);
  }
}

bool FrameBatch::Hold(QWindow* window) {
  static const bool paced = QGuiApplication::platformName().startsWith("wayland");
  if (g_depth == 0 || paced || window == nullptr) return false;
  Held().emplace_back(window);
  return true;
}

}  // namespace DuiLib

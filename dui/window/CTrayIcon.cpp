#include "dui/window/CTrayIcon.h"

#include <QApplication>
#include <QPixmap>
#include <QSystemTrayIcon>

#include "dui/window/AppIcon.h"
#include "platform/message/MessageQueue.h"
#include "platform/trace/DebugOutput.h"

namespace DuiLib {

CTrayIcon::CTrayIcon() = default;
CTrayIcon::~CTrayIcon() { DeleteTrayIcon(); }

void CTrayIcon::CreateTrayIcon(HWND hWnd, UINT uIconIDResource, LPCTSTR pstrToolTip,
                               UINT uCallbackMessage) {
  DeleteTrayIcon();
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    DebugOutput("skin: tray icon needs a QApplication\n");
    return;
  }
  if (!QSystemTrayIcon::isSystemTrayAvailable()) DebugOutput("skin: the desktop has no tray\n");
  m_icon = std::make_unique<QSystemTrayIcon>();
  QIcon icon = LoadAppIcon();
  if (icon.isNull()) {
    // No icon to show: an empty one keeps the item and its menu in the tray.
    QPixmap empty(16, 16);
    empty.fill(Qt::transparent);
    icon = QIcon(empty);
  }
  m_icon->setIcon(icon);
  if (pstrToolTip) m_icon->setToolTip(QString::fromUtf8(pstrToolTip));
  QObject::connect(
      m_icon.get(), &QSystemTrayIcon::activated,
      [hWnd, uIconIDResource, uCallbackMessage](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
          ::PostMessage(hWnd, uCallbackMessage, uIconIDResource, WM_LBUTTONUP);
        else if (reason == QSystemTrayIcon::Context)
          ::PostMessage(hWnd, uCallbackMessage, uIconIDResource, WM_RBUTTONUP);
      });
  m_icon->show();
}

void CTrayIcon::DeleteTrayIcon() {
  if (!m_icon) return;
  m_icon->hide();
  m_icon.reset();
}

bool CTrayIcon::IsVisible() const { return m_icon && m_icon->isVisible(); }

bool CTrayIcon::HasHost() const { return m_icon && QSystemTrayIcon::isSystemTrayAvailable(); }

RECT CTrayIcon::GetIconRect() const {
  if (!m_icon) return {};
  const QRect g = m_icon->geometry();
  return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

}  // namespace DuiLib

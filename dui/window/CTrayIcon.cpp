#include "dui/window/CTrayIcon.h"

#include <QImage>

#include "dui/window/AppIcon.h"
#include "dui/window/CMenuWnd.h"
#include "platform/desktop/TrayItem.h"

namespace DuiLib {
namespace {

constexpr char kTrayMenuLayout[] = "menu.xml";

std::vector<std::string> Texts(const std::vector<MenuLayoutEntry>& entries) {
  std::vector<std::string> texts;
  for (const MenuLayoutEntry& entry : entries) texts.push_back(entry.text.str());
  return texts;
}

// The sizes trays draw their icons at; the tray picks the closest.
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64};

std::vector<platform::TrayIconImage> TrayImages() {
  std::vector<platform::TrayIconImage> images;
  const QIcon icon = LoadAppIcon();
  if (icon.isNull()) return images;
  for (const int size : kIconSizes) {
    const QImage image =
        icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) continue;
    platform::TrayIconImage out{image.width(), image.height(), {}};
    out.argb.reserve(static_cast<size_t>(image.width()) * image.height());
    for (int y = 0; y < image.height(); ++y) {
      const auto* line = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
      out.argb.insert(out.argb.end(), line, line + image.width());
    }
    images.push_back(std::move(out));
  }
  return images;
}

}  // namespace

CTrayIcon::CTrayIcon() = default;
CTrayIcon::~CTrayIcon() { DeleteTrayIcon(); }

void CTrayIcon::CreateTrayIcon(HWND hWnd, UINT uIconIDResource, LPCTSTR pstrToolTip,
                               UINT uCallbackMessage, UINT uHostMessage) {
  DeleteTrayIcon();
  platform::TrayItemOptions options;
  options.owner = hWnd;
  options.id = uIconIDResource;
  options.clickMessage = uCallbackMessage;
  options.hostMessage = uHostMessage;
  options.title = pstrToolTip ? pstrToolTip : "";
  options.tooltip = options.title;
  options.icon = TrayImages();
  m_menu = ReadMenuLayoutEntries(kTrayMenuLayout);
  options.menu = Texts(m_menu);
  options.onMenuEntry = [this, hWnd](size_t index) {
    if (index < m_menu.size())
      CMenuWnd::PostCommand(hWnd, MenuCmd{m_menu[index].name, m_menu[index].userData,
                                          m_menu[index].text, 0});
  };
  m_item = std::make_unique<platform::TrayItem>(std::move(options));
}

void CTrayIcon::DeleteTrayIcon() { m_item.reset(); }

bool CTrayIcon::HasHost() const { return m_item && m_item->HasHost(); }

void CTrayIcon::UpdateMenuTexts() {
  if (!m_item) return;
  m_menu = ReadMenuLayoutEntries(kTrayMenuLayout);
  m_item->SetMenu(Texts(m_menu));
}

}  // namespace DuiLib

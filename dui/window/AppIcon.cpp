#include "dui/window/AppIcon.h"

#include <QPixmap>
#include <set>
#include <string>

#include "dui/core/CPaintManagerUI.h"
#include "dui/render/CRenderEngine.h"
#include "platform/trace/DebugOutput.h"

namespace DuiLib {

namespace {
constexpr const char* kAppIcon = "icons/app.svg";
}  // namespace

QIcon LoadAppIcon() {
  static std::set<std::string> reported;  // resource paths whose icon failed
  // Kept for the process's life: an icon must not outlive the application
  // object in a static destructor.
  static auto* loadedPath = new QString;
  static auto* loaded = new QIcon;
  const QString path = CRenderEngine::ResolveImagePath(kAppIcon);
  if (!path.isEmpty() && path == *loadedPath) return *loaded;
  QIcon icon;
  if (!path.isEmpty()) icon = QIcon(path);
  // A file that the image readers cannot draw gives an icon without pixmaps.
  if (!icon.isNull() && icon.pixmap(QSize(16, 16)).isNull()) icon = QIcon();
  if (!path.isEmpty()) {
    *loadedPath = path;
    *loaded = icon;
  }
  if (icon.isNull() && reported.insert(CPaintManagerUI::GetResourcePath().str()).second) {
    DebugOutput(std::string("skin: the application icon \"") + kAppIcon +
                "\" is missing or broken; windows and the tray show none\n");
  }
  return icon;
}

}  // namespace DuiLib

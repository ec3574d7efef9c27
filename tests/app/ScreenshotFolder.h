#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>

namespace apptest {

// Where the screenshot tests save their images: TQ580_SCREENSHOT_DIR, else a
// folder in the temporary folder. Made if missing.
inline QString ScreenshotFolder() {
  const QByteArray folder = qgetenv("TQ580_SCREENSHOT_DIR");
  const QString path = folder.isEmpty() ? QDir::tempPath() + "/tq580-screenshots" : QString(folder);
  QDir().mkpath(path);
  return path;
}

}  // namespace apptest

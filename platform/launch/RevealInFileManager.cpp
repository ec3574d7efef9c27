#include "platform/launch/RevealInFileManager.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QUrl>

#include "platform/launch/Launch.h"
#include "platform/trace/DebugOutput.h"

namespace platform {
namespace {

constexpr int kFileManagerTimeoutMs = 5000;

bool ShowItemsOverBus(const std::string& path) {
  if (QCoreApplication::instance() == nullptr) return false;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  QDBusMessage call = QDBusMessage::createMethodCall(
      "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
      "org.freedesktop.FileManager1", "ShowItems");
  const QString uri =
      QUrl::fromLocalFile(QString::fromStdString(path)).toString(QUrl::FullyEncoded);
  call << QStringList{uri} << QString();
  const QDBusMessage reply = bus.call(call, QDBus::Block, kFileManagerTimeoutMs);
  if (reply.type() == QDBusMessage::ReplyMessage) return true;
  DebugOutput("reveal: file manager: " + reply.errorMessage().toStdString() + "\n");
  return false;
}

}  // namespace

bool RevealInFileManager(const std::string& path) {
  if (ShowItemsOverBus(path)) return true;
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  if (OpenWithDesktop(folder)) return true;
  DebugOutput("reveal: cannot show " + path + "\n");
  return false;
}

}  // namespace platform

#include "platform/launch/RevealInFileManager.h"

#include <poll.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QStringList>
#include <QUrl>

#include "platform/launch/Launch.h"
#include "platform/sync/Event.h"
#include "platform/trace/DebugOutput.h"

namespace platform {
namespace {

constexpr int kFileManagerTimeoutMs = 5000;
// How often a pending call is looked at while waiting on the stop event; the
// bus thread finishes it, at the latest with an error when its time-out passes.
constexpr int kPendingCheckMs = 10;

enum class BusResult { kShown, kFailed, kStopped };

// Waits for the reply or the stop event (real time: the bus's time-out is).
bool StoppedBeforeReply(const QDBusPendingCall& pending, const Event* stop) {
  while (!pending.isFinished()) {
    if (stop == nullptr) {
      QDBusPendingCall(pending).waitForFinished();
      return false;
    }
    pollfd wake{stop->fd(), POLLIN, 0};
    if (::poll(&wake, 1, kPendingCheckMs) > 0 || stop->IsSet()) return true;
  }
  return false;
}

BusResult ShowItemsOverBus(const std::string& path, const Event* stop) {
  if (QCoreApplication::instance() == nullptr) return BusResult::kFailed;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return BusResult::kFailed;
  QDBusMessage call = QDBusMessage::createMethodCall(
      "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
      "org.freedesktop.FileManager1", "ShowItems");
  const QString uri =
      QUrl::fromLocalFile(QString::fromStdString(path)).toString(QUrl::FullyEncoded);
  call << QStringList{uri} << QString();
  const QDBusPendingCall pending = bus.asyncCall(call, kFileManagerTimeoutMs);
  if (StoppedBeforeReply(pending, stop)) {
    DebugOutput("reveal: stopped waiting for the file manager\n");
    return BusResult::kStopped;
  }
  const QDBusMessage reply = pending.reply();
  if (reply.type() == QDBusMessage::ReplyMessage) return BusResult::kShown;
  DebugOutput("reveal: file manager: " + reply.errorMessage().toStdString() + "\n");
  return BusResult::kFailed;
}

}  // namespace

bool RevealInFileManager(const std::string& path, const Event* stop) {
  switch (ShowItemsOverBus(path, stop)) {
    case BusResult::kShown:
      return true;
    case BusResult::kStopped:
      return false;
    case BusResult::kFailed:
      break;
  }
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  if (OpenWithDesktop(folder)) return true;
  DebugOutput("reveal: cannot show " + path + "\n");
  return false;
}

}  // namespace platform

#include "platform/bus/BusObject.h"

#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>

#include <string>

#include "platform/bus/BusMessageNames.h"
#include "platform/message/MessageLoop.h"
#include "platform/message/MessageQueue.h"
#include "platform/message/RegisteredMessages.h"
#include "platform/message/Window.h"
#include "platform/message/WindowMessages.h"
#include "platform/trace/DebugOutput.h"

namespace platform {
namespace {

constexpr char kInvalidArgs[] = "org.freedesktop.DBus.Error.InvalidArgs";
constexpr char kAccessDenied[] = "org.freedesktop.DBus.Error.AccessDenied";
constexpr char kUnknownMethod[] = "org.freedesktop.DBus.Error.UnknownMethod";
constexpr char kLimitsExceeded[] = "org.freedesktop.DBus.Error.LimitsExceeded";
constexpr char kNoWindow[] = "org.tq580.TQ580.Error.NoWindow";

// Messages other programs posted that the UI thread has not run yet. Beyond
// the bound a post is refused, so a flood can neither grow the queue nor
// delay the end of the program. UI thread only, as the bus object is.
size_t g_queuedPosts = 0;

QDBusMessage Error(const QDBusMessage& call, const char* name, const std::string& text) {
  DebugOutput("bus: refused " + call.member().toStdString() + ": " + text + "\n");
  return call.createErrorReply(QString::fromLatin1(name), QString::fromStdString(text));
}

// The main window, or none before it exists and after it is destroyed.
HWND Target() {
  HWND main = GetMainWindow();
  return main != nullptr && IsWindow(main) ? main : nullptr;
}

QDBusMessage HandleWindowMessage(const QDBusMessage& call, bool send) {
  if (call.signature() != QLatin1String("stx"))
    return Error(call, kInvalidArgs,
                 "expected (stx): message name, wParam, lParam; got (" +
                     call.signature().toStdString() + ")");
  const QList<QVariant> args = call.arguments();
  const std::string name = args[0].toString().toStdString();
  switch (BusAdmissionOf(name)) {
    case BusAdmission::kAccepted:
      break;
    case BusAdmission::kRefused:
      return Error(call, kAccessDenied, "message " + name + " is not accepted from other programs");
    case BusAdmission::kUnknown:
      return Error(call, kInvalidArgs, "unknown message name " + name);
  }
  HWND target = Target();
  if (target == nullptr) return Error(call, kNoWindow, "the main window does not exist");
  const UINT id = RegisterWindowMessageW(name);
  const WPARAM wParam = static_cast<WPARAM>(args[1].toULongLong());
  const LPARAM lParam = static_cast<LPARAM>(args[2].toLongLong());
  if (!send) {
    if (QuitPending()) return Error(call, kNoWindow, "the program is ending");
    if (g_queuedPosts >= kBusQueuedPostLimit)
      return Error(call, kLimitsExceeded,
                   std::to_string(g_queuedPosts) + " messages are waiting already");
    ++g_queuedPosts;
    PostUiTask([target, id, wParam, lParam] {
      --g_queuedPosts;
      // What is still queued when the program ends is dropped.
      if (!QuitPending()) SendMessage(target, id, wParam, lParam);
    });
    return call.createReply();
  }
  const LRESULT result = SendMessage(target, id, wParam, lParam);
  return call.createReply(QVariant::fromValue(static_cast<qlonglong>(result)));
}

QDBusMessage HandleCopyData(const QDBusMessage& call) {
  if (call.signature() != QLatin1String("tay"))
    return Error(call, kInvalidArgs,
                 "expected (tay): kind, data; got (" + call.signature().toStdString() + ")");
  const QList<QVariant> args = call.arguments();
  QByteArray data = args[1].toByteArray();
  if (static_cast<size_t>(data.size()) > kBusCopyDataLimit)
    return Error(call, kInvalidArgs,
                 "data of " + std::to_string(data.size()) + " bytes is longer than " +
                     std::to_string(kBusCopyDataLimit));
  HWND target = Target();
  if (target == nullptr) return Error(call, kNoWindow, "the main window does not exist");
  COPYDATASTRUCT copy{static_cast<ULONG_PTR>(args[0].toULongLong()),
                      static_cast<DWORD>(data.size()), data.data()};
  // wParam names the sending window, which lives in another program: none here.
  SendMessage(target, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy));
  return call.createReply();
}

}  // namespace

const char* BusObject::InterfaceXml() {
  return "  <interface name=\"org.tq580.TQ580.Messages\">\n"
         "    <method name=\"PostMessage\">\n"
         "      <arg name=\"name\" type=\"s\" direction=\"in\"/>\n"
         "      <arg name=\"wParam\" type=\"t\" direction=\"in\"/>\n"
         "      <arg name=\"lParam\" type=\"x\" direction=\"in\"/>\n"
         "    </method>\n"
         "    <method name=\"SendMessage\">\n"
         "      <arg name=\"name\" type=\"s\" direction=\"in\"/>\n"
         "      <arg name=\"wParam\" type=\"t\" direction=\"in\"/>\n"
         "      <arg name=\"lParam\" type=\"x\" direction=\"in\"/>\n"
         "      <arg name=\"result\" type=\"x\" direction=\"out\"/>\n"
         "    </method>\n"
         "    <method name=\"CopyData\">\n"
         "      <arg name=\"kind\" type=\"t\" direction=\"in\"/>\n"
         "      <arg name=\"data\" type=\"ay\" direction=\"in\"/>\n"
         "    </method>\n"
         "    <signal name=\"Broadcast\">\n"
         "      <arg name=\"name\" type=\"s\"/>\n"
         "      <arg name=\"wParam\" type=\"t\"/>\n"
         "      <arg name=\"lParam\" type=\"x\"/>\n"
         "    </signal>\n"
         "  </interface>\n";
}

QString BusObject::introspect(const QString&) const { return QString::fromLatin1(InterfaceXml()); }

bool BusObject::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
  if (message.type() != QDBusMessage::MethodCallMessage) return false;
  if (!message.interface().isEmpty() && message.interface() != QLatin1String(kBusInterface))
    return false;  // Qt answers the standard interfaces and unknown ones
  const QString member = message.member();
  QDBusMessage reply;
  if (member == QLatin1String("PostMessage"))
    reply = HandleWindowMessage(message, false);
  else if (member == QLatin1String("SendMessage"))
    reply = HandleWindowMessage(message, true);
  else if (member == QLatin1String("CopyData"))
    reply = HandleCopyData(message);
  else
    reply = Error(message, kUnknownMethod, "no method " + member.toStdString());
  if (message.isReplyRequired()) connection.send(reply);
  return true;
}

}  // namespace platform

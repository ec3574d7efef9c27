#include "platform/input/X11Connection.h"

#include <map>
#include <mutex>

#include "platform/trace/DebugOutput.h"

namespace platform::input {
namespace {

// Xlib's error handlers are one per process: ours keep to the bridge's
// connections and hand any other to the handlers they replaced.
std::mutex g_errorsLock;
std::map<Display*, int> g_firstErrors;  // the bridge's connections only
XErrorHandler g_previousHandler = nullptr;
XIOErrorHandler g_previousIOHandler = nullptr;

bool IsBridgeConnection(Display* display) {
  std::lock_guard lock(g_errorsLock);
  return g_firstErrors.count(display) != 0;
}

int OnProtocolError(Display* display, XErrorEvent* error) {
  {
    std::lock_guard lock(g_errorsLock);
    if (auto it = g_firstErrors.find(display); it != g_firstErrors.end()) {
      if (it->second == Success) it->second = error->error_code;
      return 0;
    }
  }
  return g_previousHandler ? g_previousHandler(display, error) : 0;
}

// Returning lets Xlib go on to the connection's exit handler (OnLost); the
// default handler would end the process first.
int OnConnectionError(Display* display) {
  if (IsBridgeConnection(display)) return 0;
  return g_previousIOHandler ? g_previousIOHandler(display) : 0;
}

void InstallErrorHandler() {
  static std::once_flag once;
  std::call_once(once, [] {
    g_previousHandler = XSetErrorHandler(OnProtocolError);
    g_previousIOHandler = XSetIOErrorHandler(OnConnectionError);
  });
}

}  // namespace

X11Connection::~X11Connection() { Close(); }

bool X11Connection::Open(const std::string& displayName, std::string* reason) {
  Close();
  InstallErrorHandler();
  display_ = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
  if (!display_) {
    if (reason) *reason = "no X display could be opened";
    return false;
  }
  lost_ = false;
  {
    std::lock_guard lock(g_errorsLock);
    g_firstErrors[display_] = Success;
  }
  XSetIOErrorExitHandler(display_, &X11Connection::OnLost, this);
  return true;
}

void X11Connection::Close() {
  if (!display_) return;
  // Closing talks to the server: a connection lost meanwhile must still be ours.
  XCloseDisplay(display_);
  {
    std::lock_guard lock(g_errorsLock);
    g_firstErrors.erase(display_);
  }
  display_ = nullptr;
}

int X11Connection::fd() const { return display_ ? ConnectionNumber(display_) : -1; }

int X11Connection::SyncAndTakeError() {
  if (!display_ || lost_) return BadImplementation;
  XSync(display_, False);
  std::lock_guard lock(g_errorsLock);
  int& first = g_firstErrors[display_];
  const int error = first;
  first = Success;
  return error;
}

void X11Connection::OnLost(Display*, void* self) {
  auto* connection = static_cast<X11Connection*>(self);
  if (!connection->lost_.exchange(true))
    DebugOutput("input capture: the connection to the X server was lost; capture stopped\n");
}

}  // namespace platform::input

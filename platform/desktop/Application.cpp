#include "platform/desktop/Application.h"

#include <unistd.h>

#include <QtWidgets/QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace platform {
namespace {

constexpr const char* kNoDisplay = "tq580: no display to show windows on";
constexpr const char* kWhatToDo =
    ": set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland), or run it without a desktop as: "
    "xvfb-run -a tq580";

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// The X11 and Wayland platforms (also Qt's default choice) need a display;
// offscreen and the like do not.
bool NeedsDisplay() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (!platform || !*platform) return true;
  const std::string name = platform;
  return name.rfind("xcb", 0) == 0 || name.rfind("wayland", 0) == 0;
}

// One line; Qt's reason (such as the display it could not connect to) in
// brackets when there is one.
[[noreturn]] void ExitWithoutDisplay(const std::string& reason = {}) {
  std::string line = kNoDisplay;
  if (!reason.empty()) line += " (" + reason.substr(0, reason.find('\n')) + ")";
  std::fprintf(stderr, "%s%s\n", line.c_str(), kWhatToDo);
  std::fflush(stderr);
  _exit(1);
}

// Qt's messages while the application object connects to the display: a
// platform that cannot start is fatal in Qt, which becomes our one line with
// the first message as its reason; the rest are printed once the connection
// stands.
std::vector<std::string>* g_heldMessages = nullptr;

void HoldMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtFatalMsg) {
    ExitWithoutDisplay(g_heldMessages && !g_heldMessages->empty() ? g_heldMessages->front()
                                                                   : std::string());
  }
  if (g_heldMessages) g_heldMessages->push_back(text.toStdString());
}

}  // namespace

struct Application::State {
  State(int& argc, char** argv) : app(argc, argv) {}
  QApplication app;
};

Application::Application(int& argc, char** argv) {
  if (NeedsDisplay() && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) ExitWithoutDisplay();
  std::vector<std::string> held;
  g_heldMessages = &held;
  const QtMessageHandler previous = qInstallMessageHandler(HoldMessage);
  state_ = std::make_unique<State>(argc, argv);
  qInstallMessageHandler(previous);
  g_heldMessages = nullptr;
  for (const std::string& line : held) std::fprintf(stderr, "%s\n", line.c_str());
  // The tray keeps the program alive with no window shown.
  QApplication::setQuitOnLastWindowClosed(false);
  // Desktops match the windows to the installed desktop entry and its icon by this name.
  QGuiApplication::setDesktopFileName("org.tq580.TQ580");
}

Application::~Application() = default;

}  // namespace platform

#include "platform/desktop/Application.h"

#include <QtWidgets/QApplication>

namespace platform {

struct Application::State {
  State(int& argc, char** argv) : app(argc, argv) {}
  QApplication app;
};

Application::Application(int& argc, char** argv) : state_(std::make_unique<State>(argc, argv)) {
  // The tray keeps the program alive with no window shown.
  QApplication::setQuitOnLastWindowClosed(false);
}

Application::~Application() = default;

}  // namespace platform

#include "dui/window/IWindowHost.h"

namespace DuiLib {
namespace {

WindowHostFactory& Factory() {
  static WindowHostFactory factory;
  return factory;
}

}  // namespace

WindowHostFactory SetWindowHostFactory(WindowHostFactory factory) {
  WindowHostFactory previous = std::move(Factory());
  Factory() = std::move(factory);
  return previous;
}

std::unique_ptr<IWindowHost> CreateWindowHost(CWindowWnd* window, HWND hwnd) {
  if (Factory()) return Factory()(window, hwnd);
  return std::make_unique<CHeadlessWindowHost>();
}

}  // namespace DuiLib

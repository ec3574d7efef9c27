#include "app/TrayIcon.h"

namespace {

// Stands in until the drawing layer's tray icon is installed.
class NoTrayHost final : public ITrayIcon {
 public:
  bool CreateTrayIcon(HWND, const DuiLib::CDuiString&, const DuiLib::CDuiString&, UINT) override {
    return false;
  }
  void DeleteTrayIcon() override {}
};

TrayIconFactory& Factory() {
  static TrayIconFactory factory;
  return factory;
}

}  // namespace

TrayIconFactory SetTrayIconFactory(TrayIconFactory factory) {
  std::swap(factory, Factory());
  return factory;
}

std::unique_ptr<ITrayIcon> MakeTrayIcon() {
  if (Factory()) return Factory()();
  return std::make_unique<NoTrayHost>();
}

#include "app/TrayIcon.h"

#include "dui/window/CTrayIcon.h"

namespace {

// The skin engine's tray icon; shown while the desktop has a tray.
class SkinTrayIcon final : public ITrayIcon {
 public:
  bool CreateTrayIcon(HWND owner, UINT iconResource, const DuiLib::CDuiString& tooltip,
                      UINT message, UINT hostMessage) override {
    m_icon.CreateTrayIcon(owner, iconResource, tooltip.GetData(), message, hostMessage);
    return m_icon.HasHost();
  }
  void DeleteTrayIcon() override { m_icon.DeleteTrayIcon(); }
  void UpdateMenuTexts() override { m_icon.UpdateMenuTexts(); }

 private:
  DuiLib::CTrayIcon m_icon;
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
  return std::make_unique<SkinTrayIcon>();
}

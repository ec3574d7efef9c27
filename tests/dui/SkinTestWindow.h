#pragma once

#include <QDir>
#include <QImage>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include "dui/control/CButtonUI.h"
#include "dui/core/CControlFactory.h"
#include "dui/core/CDialogBuilder.h"
#include "dui/layout/CVerticalLayoutUI.h"
#include "dui/render/WindowRender.h"
#include "dui/window/CQtWindowHost.h"
#include "dui/window/WindowImplBase.h"
#include "platform/message/MessageLoop.h"
#include "skin/SkinContract.h"

namespace duitest {

inline std::string SourceFolder() {
  const char* root = std::getenv("TQ580_SOURCE_DIR");
  return std::string(root ? root : ".") + "/";
}

// Tags of controls that later layers bring: composites build their layout
// file into themselves, the rest stand in as buttons or containers so the
// layouts can be built and drawn before those classes exist.
class StandInControls : public DuiLib::IDialogBuilderCallback {
 public:
  DuiLib::CControlUI* CreateControl(LPCTSTR tag) override {
    const std::string name = tag;
    for (const skin::SkinComposite& composite : skin::kComposites) {
      if (name != composite.tag) continue;
      auto* host = new DuiLib::CVerticalLayoutUI;
      pending.emplace_back(host, composite.file);
      return host;
    }
    if (name == "DeviceKeyButton" || name == "RedioMacroButton") return new DuiLib::CButtonUI;
    // The panels themselves where the test links them (their classes registered).
    for (const char* panelTag : {"MacroControl", "MagicControl", "ShootControl", "Voice6533Control"})
      if (name == panelTag)
        if (auto* panel =
                DuiLib::CControlFactory::GetInstance()->CreateControl(("C" + name + "UI").c_str()))
          return panel;
    static const char* containers[] = {"SelectPanel",
                                       "QuillmarMouseDevice",
                                       "QuillmarKeyboardDevice",
                                       "QuillmarMousePadDevice",
                                       "QuillmarHS6533Device",
                                       "LightControl",
                                       "KeySetControl",
                                       "MacroControl",
                                       "MagicControl",
                                       "ShootControl",
                                       "Voice6533Control",
                                       "DeviceProfile",
                                       "DeviceOption",
                                       "MpDevicePower",
                                       "VirtualSet",
                                       "UpdateInfoListItem"};
    for (const char* container : containers)
      if (name == container) return new DuiLib::CVerticalLayoutUI;
    if (name == "CircleProgress") return new DuiLib::CButtonUI;
    return nullptr;
  }

  // Builds the composites' files into their hosts (after the tree exists).
  void BuildPending(DuiLib::CPaintManagerUI* manager) {
    while (!pending.empty()) {
      auto [host, file] = pending.front();
      pending.erase(pending.begin());
      DuiLib::CDialogBuilder builder;
      if (DuiLib::CControlUI* built = builder.Create(file.c_str(), nullptr, this, manager))
        host->Add(built);
    }
  }

  std::vector<std::pair<DuiLib::CVerticalLayoutUI*, std::string>> pending;
};

// A skin window from one layout file of the skin, shown on the offscreen screen.
class SkinTestWindow : public DuiLib::WindowImplBase {
 public:
  explicit SkinTestWindow(std::string file, int dpi = 96) : m_file(std::move(file)), m_dpi(dpi) {}
  LPCTSTR GetWindowClassName() const override { return "SkinTestWnd"; }
  DuiLib::CDuiString GetSkinFile() override { return m_file; }
  DuiLib::CControlUI* CreateControl(LPCTSTR tag) override { return m_standIns.CreateControl(tag); }
  void InitWindow() override {
    m_pm.SetDPI(m_dpi);
    m_standIns.BuildPending(&m_pm);
    if (onInit) onInit(*this);
  }
  DuiLib::CQtWindowHost* Host() { return static_cast<DuiLib::CQtWindowHost*>(GetHost()); }
  LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override {
    if (onMessage) return onMessage(uMsg, wParam, lParam, bHandled);
    bHandled = false;
    return 0;
  }

  std::function<void(SkinTestWindow&)> onInit;
  std::function<LRESULT(UINT, WPARAM, LPARAM, BOOL&)> onMessage;
  StandInControls m_standIns;

 private:
  std::string m_file;
  int m_dpi;
};

// Where screenshots go: TQ580_SCREENSHOT_DIR, else "screenshots" here.
inline QString ScreenshotFolder() {
  const QByteArray dir = qgetenv("TQ580_SCREENSHOT_DIR");
  const QString folder =
      dir.isEmpty() ? QStringLiteral("screenshots") : QString::fromLocal8Bit(dir);
  QDir().mkpath(folder);
  return folder;
}

// Renders a window's tree at its DPI and saves it as PNG; returns the image.
inline QImage SaveScreenshot(DuiLib::CPaintManagerUI& manager, const std::string& name) {
  QImage image = DuiLib::RenderWindowImage(manager);
  image.save(ScreenshotFolder() + "/" + QString::fromStdString(name) + ".png");
  return image;
}

}  // namespace duitest

#pragma once

#include <gtest/gtest.h>
#include <json/value.h>

#include <QFontDatabase>
#include <QString>
#include <functional>
#include <string>

#include "controls/RegisterControls.h"
#include "device/CQuillmarUSBDevice.h"
#include "device/RegisterDevicePages.h"
#include "dui/core/CDialogBuilder.h"
#include "dui/core/CPaintManagerUI.h"
#include "dui/core/CResourceManager.h"
#include "skin/SkinContract.h"
#include "storage/CDeviceProfileUI.h"
#include "storage/JsonFileHelper.h"
#include "tests/dui/SkinTestWindow.h"

namespace devicetest {

// The skin's fonts, resources and English texts, the custom controls and the
// device pages, as the program loads them before it builds a page.
inline void LoadSkinForScreenshots() {
  const QString fonts = QString::fromLocal8Bit(qgetenv("TQ580_FONT_DIR"));
  for (const char* file : {"Simplified_Chinese.ttf", "NotoSansCJKtc-Regular.otf"}) {
    QFontDatabase::addApplicationFont(fonts + "/" + file);
  }
  DuiLib::CPaintManagerUI::SetResourcePath((duitest::SourceFolder() + "skin/").c_str());
  DuiLib::CResourceManager::GetInstance()->LoadResource("res.xml");
  DuiLib::CResourceManager::GetInstance()->LoadLanguage("lan_en.xml");
  DuiLib::RegisterCustomControls();
  RegisterDevicePages();
}

// What the main window builds for a page: its composite panels from their
// files, the profile selector by its class. The test's own classes (the page
// and any stand-ins) come from pages, which answers null for other tags.
class ShellCallback : public DuiLib::IDialogBuilderCallback {
 public:
  using PageFactory = std::function<DuiLib::CControlUI*(const std::string& tag)>;
  ShellCallback(DuiLib::CPaintManagerUI& manager, PageFactory pages)
      : manager_(manager), pages_(std::move(pages)) {}
  DuiLib::CControlUI* CreateControl(LPCTSTR tag) override {
    const std::string name = tag;
    if (name == "DeviceProfile") return CDeviceProfileUI::CreateControl();
    if (DuiLib::CControlUI* own = pages_(name)) return own;
    for (const skin::SkinComposite& composite : skin::kComposites) {
      if (name != composite.tag) continue;
      DuiLib::CDialogBuilder builder;
      return builder.Create(DuiLib::CDuiString(composite.file), nullptr, this, &manager_);
    }
    return DuiLib::CreateCustomControl(tag);
  }

 private:
  DuiLib::CPaintManagerUI& manager_;
  PageFactory pages_;
};

// Builds a page file with the shell's callback and attaches it to the
// manager; null when the file gives no control.
inline DuiLib::CControlUI* BuildShellPage(DuiLib::CPaintManagerUI& manager, ShellCallback& callback,
                                          const char* file) {
  DuiLib::CDialogBuilder builder;
  DuiLib::CControlUI* root = builder.Create(DuiLib::CDuiString(file), nullptr, &callback, &manager);
  if (root != nullptr) manager.AttachDialog(root);
  return root;
}

// Writes the kind's template as the profile the page's selector chose, with
// one key's assignment replaced, for the page to load when it connects.
inline void WriteSelectedProfileWithKey(DuiLib::CPaintManagerUI& manager, CQuillmarUSBDevice& page,
                                        int key, int assignment) {
  auto* selector = dynamic_cast<CDeviceProfileUI*>(
      manager.FindControl(skin::DeviceProfile_xml::DeviceProfileItem));
  ASSERT_NE(selector, nullptr);
  Json::Value document = JsonFileHelper::ReadJsonFile(page.GetDefaultProfilePath());
  document["Device"][0]["KeyList"][key]["Assignment"] = assignment;
  ASSERT_EQ(JsonFileHelper::WriteStyledJsonFile(
                document, page.GetUserDataFolder() + selector->GetSelectedProfileId() + ".Json"),
            0);
}

}  // namespace devicetest

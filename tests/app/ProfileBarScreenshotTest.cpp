// A device page's profile bar with its combo open, holding Cyrillic, Chinese
// and English profile names, at 96 and 144 DPI, saved as PNG for review.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>

#include "AppTestSupport.h"
#include "ScreenshotFolder.h"
#include "dui/control/CComboUI.h"
#include "dui/core/CControlFactory.h"
#include "dui/render/WindowRender.h"
#include "dui/window/WindowImplBase.h"
#include "platform/message/MessageQueue.h"
#include "storage/CDeviceProfileUI.h"
#include "storage/JsonFileHelper.h"
#include "tests/support/TempFolder.h"

using namespace apptest;
using DuiLib::CDuiString;

namespace {

// The skin's profile bar alone in a window, with the main window's fonts,
// defaults and styles and its page background.
std::string ProfileBarLayout() {
  std::ifstream main(SourceFolder() + "skin/main.xml");
  std::string layout = "<Window>";
  for (std::string line; std::getline(main, line);) {
    if (line.rfind("  <Font", 0) == 0 || line.rfind("  <Default", 0) == 0 ||
        line.rfind("  <Style", 0) == 0)
      layout += line + "\n";
  }
  return layout +
         R"(<VerticalLayout bkcolor="#FF16181D" inset="12,4,12,0">)"
         R"(<Include source="XML/CustomControlXML/DeviceProfile.xml"/></VerticalLayout></Window>)";
}

class ProfileBarWnd : public DuiLib::WindowImplBase {
 public:
  explicit ProfileBarWnd(int dpi) : m_dpi(dpi) {}
  LPCTSTR GetWindowClassName() const override { return "ProfileBarWnd"; }
  CDuiString GetSkinFile() override { return CDuiString(ProfileBarLayout()); }
  void InitWindow() override { m_pm.SetDPI(m_dpi); }

 private:
  int m_dpi;
};

void WriteProfiles(const testsupport::TempFolder& folder) {
  const char* names[] = {"Профіль 1", "Мій профіль", "游戏配置", "夜间模式", "Racing", "Office"};
  Json::Value list(Json::objectValue);
  list["profileselect"] = 2;
  for (int i = 0; i < 6; ++i) {
    Json::Value entry(Json::objectValue);
    entry["profilename"] = names[i];
    entry["profileUUID"] = "p" + std::to_string(i);
    list["profilelist"].append(entry);
    Json::Value profile(Json::objectValue);
    profile["profilename"] = names[i];
    profile["profileUUID"] = entry["profileUUID"];
    JsonFileHelper::WriteStyledJsonFile(profile, CDuiString(folder.str() + "p" + std::to_string(i) + ".Json"));
  }
  JsonFileHelper::WriteStyledJsonFile(list, CDuiString(folder.str() + "ProfileList.ini"));
}

class ProfileBarScreenshotTest : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    LoadProgramSkin();
    DuiLib::CResourceManager::GetInstance()->LoadLanguage("lan_en.xml");
    DuiLib::CControlFactory::GetInstance()->RegistControl("CDeviceProfileUI",
                                                          CDeviceProfileUI::CreateControl);
    const QString fonts = QString::fromLocal8Bit(qgetenv("TQ580_FONT_DIR"));
    for (const char* file : {"Simplified_Chinese.ttf", "NotoSansCJKtc-Regular.otf"})
      QFontDatabase::addApplicationFont(fonts + "/" + file);
  }
  void TearDown() override { DuiLib::CPaintManagerUI::SetAllDPI(96); }
};

TEST_P(ProfileBarScreenshotTest, ComboOpenWithNamesInThreeScripts) {
  const int dpi = GetParam();
  testsupport::TempFolder folder;
  WriteProfiles(folder);
  ProfileBarWnd window(dpi);
  ASSERT_NE(window.Create(nullptr, "profiles", 0x96CA0000, 0, 0, 0, 900, 300), nullptr);
  window.ShowWindow(true, false);
  DuiLib::CPaintManagerUI& pm = window.GetPaintManager();
  auto* selector = dynamic_cast<CDeviceProfileUI*>(pm.FindControl("DeviceProfileItem"));
  ASSERT_NE(selector, nullptr);
  selector->SetDeviceKind(1);
  selector->SetFolders(CDuiString(folder.str()), CDuiString(folder.str() + "none.Json"));
  selector->InitProfiles();
  selector->SelectPageTab(1);
  ASSERT_EQ(selector->GetSelectedIndex(), 2);

  auto* combo = static_cast<DuiLib::CComboUI*>(pm.FindControl("device_profile_combo"));
  pm.UpdateLayout();
  ASSERT_TRUE(combo->Activate());
  DuiLib::CPaintManagerUI* popup = combo->GetItemAt(0)->GetManager();
  ASSERT_NE(popup, &pm) << "the items are lent to the drop-down";
  QImage image = DuiLib::RenderWindowImage(pm);
  {
    const DuiLib::RECT at =
        DuiLib::CWindowWnd::FromHandle(popup->GetPaintWindow())->GetHost()->GetScreenRect();
    const DuiLib::RECT origin = window.GetHost()->GetScreenRect();
    QPainter painter(&image);
    painter.drawImage(QPoint(at.left - origin.left, at.top - origin.top),
                      DuiLib::RenderWindowImage(*popup));
  }
  EXPECT_TRUE(
      image.save(ScreenshotFolder() + "/profile_bar_combo_" + QString::number(dpi) + ".png"));
  EXPECT_EQ(image.width(), 900 * dpi / 96);
  combo->CloseDropDown();
  ::DestroyWindow(window.GetHWND());
  platform::ProcessPendingMessages();
}

INSTANTIATE_TEST_SUITE_P(Dpi, ProfileBarScreenshotTest, testing::Values(96, 144));

}  // namespace

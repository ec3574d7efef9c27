// The lighting panels of the real main window with the simulated devices, as
// the screen shows them, at 96 and 144 DPI in English, Chinese and Thai, saved
// as PNG for review: keyboard modes 1, 17, 20 and 29, mouse mode 11 and the
// mouse pad's mode 3 with its same-effect button.
#include <QFontDatabase>
#include <QImage>

#include "LightPageSupport.h"
#include "ScreenshotFolder.h"
#include "dui/render/WindowRender.h"
#include "platform/settings/SettingsStore.h"
#include "storage/ShellServices.h"
#include "tests/support/TempFolder.h"

namespace apptest {
namespace {

class LightPageScreenshotTest : public LightPageTest, public testing::WithParamInterface<int> {
 protected:
  LightPageScreenshotTest() {
    if (GetParam() == 96) screen = {{0, 0, 1366, 768}, {0, 0, 1366, 768}};
  }
  void SetUp() override {
    const QString fonts = QString::fromLocal8Bit(qgetenv("TQ580_FONT_DIR"));
    for (const char* file :
         {"Simplified_Chinese.ttf", "NotoSansThai-Regular.ttf", "NotoSansCJKtc-Regular.otf"})
      QFontDatabase::addApplicationFont(fonts + "/" + file);
    previousStore_ = ShellSettingsStore();
    SetShellSettingsStore(&store_);
    LightPageTest::SetUp();
  }
  void TearDown() override {
    LightPageTest::TearDown();
    SetShellSettingsStore(previousStore_);
    DuiLib::CPaintManagerUI::SetAllDPI(96);
    DuiLib::CResourceManager::GetInstance()->LoadLanguage("lan_cn.xml");
  }

 private:
  testsupport::TempFolder temp_;
  platform::SettingsStore store_{temp_ / "settings.json"};
  platform::SettingsStore* previousStore_ = nullptr;
};

TEST_P(LightPageScreenshotTest, LightingPanelsInThreeScripts) {
  const int dpi = GetParam();
  window->ApplyWindowPlacement();
  ASSERT_EQ(window->GetDPI(), dpi);
  window->SetSynchroModeOnAllDevices(true);
  struct Shot {
    int kind;
    uint8_t mode;
    const char* name;
  };
  const Shot shots[] = {{DEVKIND_KEYBOARD, 1, "keyboard_1"},   {DEVKIND_KEYBOARD, 17, "keyboard_17"},
                        {DEVKIND_KEYBOARD, 20, "keyboard_20"}, {DEVKIND_KEYBOARD, 29, "keyboard_29"},
                        {DEVKIND_MOUSE, 11, "mouse_11"},       {DEVKIND_MOUSEPAD, 3, "mousepad_3"}};
  const std::pair<int, const char*> languages[] = {{1, "en"}, {3, "cn"}, {2, "th"}};
  for (const auto& [index, language] : languages) {
    window->ApplyLanguage(index);
    ASSERT_EQ(window->Language().Applied(), index);
    for (const Shot& shot : shots) {
      SCOPED_TRACE(std::string(language) + " " + shot.name);
      Select(shot.kind);
      Show(shot.kind, [&](LightInfo& info) { info.SelectItem = shot.mode; });
      const QImage image = DuiLib::RenderWindowImage(window->GetPaintManager());
      EXPECT_EQ(image.width(), 1000 * dpi / 96);
      image.save(ScreenshotFolder() + QString::fromStdString("/light_" + std::string(shot.name) +
                                                             "_" + language + "_" +
                                                             std::to_string(dpi) + ".png"));
    }
  }
  DuiLib::CControlUI* same = Panel(DEVKIND_MOUSEPAD)->FindSubControl("deng_same_mode");
  ASSERT_NE(same, nullptr);
  EXPECT_TRUE(same->IsVisible());
}

INSTANTIATE_TEST_SUITE_P(Dpi, LightPageScreenshotTest, testing::Values(96, 144));

}  // namespace
}  // namespace apptest

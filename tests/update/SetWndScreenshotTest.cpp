// The settings window as the screen shows it, at 96 and 144 DPI in each
// language, with rows in the states a user meets and each overall result,
// saved as PNG for review.
#include <gtest/gtest.h>

#include <QDir>
#include <QFontDatabase>
#include <QImage>

#include "dui/core/CContainerUI.h"
#include "dui/core/CControlFactory.h"
#include "dui/core/CResourceManager.h"
#include "dui/render/WindowRender.h"
#include "controls/RegisterControls.h"
#include "platform/message/MessageLoop.h"
#include "platform/message/Window.h"
#include "update/CSetWnd.h"
#include "update/CUpdateInfoListItemUI.h"

namespace {

QString ScreenshotFolder() {
  const QByteArray folder = qgetenv("TQ580_SCREENSHOT_DIR");
  const QString path = folder.isEmpty() ? QDir::tempPath() + "/tq580-screenshots" : QString(folder);
  QDir().mkpath(path);
  return path;
}

// A drawn window differs from a blank one in many pixels.
bool Drew(const QImage& image) {
  const QRgb first = image.pixel(image.width() / 2, image.height() - 2);
  long differing = 0;
  for (int y = 0; y < image.height(); y += 3)
    for (int x = 0; x < image.width(); x += 3) differing += image.pixel(x, y) != first;
  return differing > 200;
}

UpdateInfo Row(const char* name, int status, const char* current, const char* next) {
  UpdateInfo record;
  record.name = name;
  record.status = status;
  record.currentVersion = current;
  record.newVersion = next;
  return record;
}

class SetWndScreenshotTest : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    const char* root = std::getenv("TQ580_SOURCE_DIR");
    DuiLib::CPaintManagerUI::SetResourcePath((std::string(root ? root : ".") + "/skin/").c_str());
    DuiLib::CResourceManager::GetInstance()->LoadResource("res.xml");
    DuiLib::RegisterCustomControls();
    DuiLib::CControlFactory::GetInstance()->RegistControl("CUpdateInfoListItemUI",
                                                          CreateUpdateInfoListItemUI);
    const QString fonts = QString::fromLocal8Bit(qgetenv("TQ580_FONT_DIR"));
    for (const char* file :
         {"Simplified_Chinese.ttf", "NotoSansThai-Regular.ttf", "NotoSansCJKtc-Regular.otf"})
      QFontDatabase::addApplicationFont(fonts + "/" + file);
  }
  void TearDown() override {
    DuiLib::CPaintManagerUI::SetAllDPI(96);
    DuiLib::CResourceManager::GetInstance()->LoadLanguage("lan_en.xml");
  }
};

TEST_P(SetWndScreenshotTest, RowsAndResultsInEachLanguage) {
  const int dpi = GetParam();
  for (const char* language : {"lan_en.xml", "lan_cn.xml", "lan_th.xml", "lan_uk.xml"}) {
    SCOPED_TRACE(language);
    DuiLib::CResourceManager::GetInstance()->LoadLanguage(language);
    CSetWnd window;
    ASSERT_NE(window.Create(nullptr, "SetWnd", 0, 0, 0, 0, 630, 500), nullptr);
    window.SetParentInfo(nullptr, 0);
    window.SetDPI(dpi);
    platform::ProcessPendingMessages();  // windowinit: no items, the check ends at once
    window.AddUpdateRow(Row("Mouse", UPDATE_NEED, "V0102", "V0103"));
    window.AddUpdateRow(Row("Keyboard", DOWNLOAD_ING, "V0200", "V0201"));
    window.AddUpdateRow(Row("Mouse pad", DOWNLOAD_OK, "V0001", "V0002"));
    window.AddUpdateRow(Row("Headset", UPDATE_OK, "V0300", ""));
    window.AddUpdateRow(Row("TQ580", UPDATE_FAIL, "V104", "1.0.5"));
    window.GetRow(0)->SetCheckEnabled(true);
    window.GetRow(0)->SetChecked(true);
    window.GetRow(1)->SetProgress(37);
    // Each column heading starts where the row's text under it starts.
    DuiLib::CPaintManagerUI& pm = window.GetPaintManager();
    pm.UpdateLayout();
    auto* list = pm.FindControl("device_update_list_info");
    ASSERT_NE(list, nullptr);
    auto* heading = dynamic_cast<DuiLib::CContainerUI*>(
        dynamic_cast<DuiLib::CContainerUI*>(list->GetParent())->GetItemAt(0));
    ASSERT_NE(heading, nullptr);
    const char* columns[] = {"check_name_select", "OldRev", "updateRev", "update_status_text"};
    for (int column = 0; column < 4; ++column) {
      SCOPED_TRACE(columns[column]);
      const auto* cell = window.GetRow(0)->FindSubControl(columns[column]);
      ASSERT_NE(cell, nullptr);
      EXPECT_EQ(heading->GetItemAt(column)->GetPos().left, cell->GetPos().left);
    }
    for (int result = CHECK_RUNNING; result <= CHECK_UP_TO_DATE; ++result) {
      window.ShowCheckResult(result);
      const QImage image = DuiLib::RenderWindowImage(window.GetPaintManager());
      const QString name = QString("setwnd_%1_result%2_%3.png")
                               .arg(QString(language).section('.', 0, 0))
                               .arg(result)
                               .arg(dpi);
      image.save(ScreenshotFolder() + "/" + name);
      EXPECT_EQ(image.width(), 630 * dpi / 96);
      EXPECT_TRUE(Drew(image));
    }
    window.StopThreads();
    ::DestroyWindow(window.GetHWND());
    platform::ProcessPendingMessages();
  }
}

INSTANTIATE_TEST_SUITE_P(Dpi, SetWndScreenshotTest, testing::Values(96, 144));

}  // namespace

// A keyboard key's tooltip in a real window on the offscreen screen: the
// pointer rests on a key assigned to a macro and the tooltip names it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QToolTip>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include "controls/RegisterControls.h"
#include "device/RegisterDevicePages.h"
#include "device/keyboard/CQuillmarKeyboardDevice.h"
#include "device/keys/KeyboardKeyPositionTable.h"
#include "dui/core/CPaintManagerUI.h"
#include "dui/core/CResourceManager.h"
#include "dui/render/CRenderEngine.h"
#include "tests/dui/SkinTestWindow.h"
#include "tests/support/TempFolder.h"

namespace {

// Esc and F1-F5 as the page's first key buttons, in a row.
std::string Markup() {
  std::string markup =
      R"(<Window size="420,160"><QuillmarKeyboardDevice name="page" bkcolor="#FF1E2228">)"
      R"(<SelectPanel name="keyboard_device_key_light">)";
  for (int i = 0; i < 6; ++i) {
    const int left = 20 + 64 * i;
    markup += "<DeviceKeyButton name=\"key_" + std::to_string(i) + "\" userdata=\"light_" +
              std::to_string(i) + "\" float=\"true\" pos=\"" + std::to_string(left) + ",20," +
              std::to_string(left + 52) + ",72\" bkcolor=\"#FF3A4150\"/>";
  }
  return markup +
         R"(</SelectPanel><Label name="text_test" visible="false" resourcetext="true"/>)"
         R"(</QuillmarKeyboardDevice></Window>)";
}

class KeyboardWindow : public duitest::SkinTestWindow {
 public:
  KeyboardWindow() : SkinTestWindow(Markup()) {}
  // The registered classes, the keyboard page's among them.
  DuiLib::CControlUI* CreateControl(LPCTSTR) override { return nullptr; }
};

QWidget* VisibleToolTip() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->inherits("QTipLabel") && widget->isVisible()) return widget;
  }
  return nullptr;
}

TEST(KeyTooltipScreenshot, MacroKeyTooltipNamesTheMacro) {
  testsupport::TempFolder home;
  setenv("XDG_DATA_HOME", home.str().c_str(), 1);
  const QString fonts = QString::fromLocal8Bit(qgetenv("TQ580_FONT_DIR"));
  QFontDatabase::addApplicationFont(fonts + "/Simplified_Chinese.ttf");
  DuiLib::CPaintManagerUI::SetResourcePath((duitest::SourceFolder() + "skin/").c_str());
  ASSERT_TRUE(DuiLib::CResourceManager::GetInstance()->LoadLanguage("lan_en.xml"));
  DuiLib::RegisterCustomControls();
  RegisterDevicePages();

  KeyboardWindow window;
  ASSERT_NE(window.Create(nullptr, "keys"), nullptr);
  auto* page = dynamic_cast<CQuillmarKeyboardDevice*>(window.GetPaintManager().FindControl("page"));
  ASSERT_NE(page, nullptr);
  CQuillmarUSBDevice::PageSetup setup;
  setup.pageXml = "XML/DeviceXml/keyboarddevice.xml";
  setup.keyCount = 170;
  setup.ledCount = 170;
  setup.profileName = "p1";
  setup.kindName = "keyboard";
  setup.lightConfigName = "ovrin_light";
  page->SetUpPage(setup);
  std::ofstream(page->GetUserDataFolder().str() + "macro.config")
      << R"({"MacroInfo": [{"MacroName": "Reload <combo>", "Guid": "m0"}]})";

  std::vector<KeyListEntry> keys(6);
  for (uint16_t i = 0; i < keys.size(); ++i) {
    const KeyAssignment& own = KeyboardKeyPositionTable[i];
    keys[i].current = keys[i].defaults = {i, own.group, own.value, own.code};
  }
  keys[1].current = {1, 0x70, 0, 0};  // F1 plays the macro
  page->SetKeyAssignments(keys);
  page->LoadPanelLists();
  page->ShowKeyAssignments();

  window.ShowWindow(true, true);
  QWindow* qwindow = window.Host()->GetQWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(qwindow));
  const DuiLib::RECT key = window.GetPaintManager().FindControl("key_1")->GetPos();
  QTest::mouseMove(qwindow, QPoint((key.left + key.right) / 2, (key.top + key.bottom) / 2));
  ASSERT_TRUE(QTest::qWaitFor([] { return VisibleToolTip() != nullptr; }, 5000));
  // The title in bold, the macro's name as plain text.
  EXPECT_EQ(QToolTip::text(), "<p><b>F1</b><br>F1: Reload &lt;combo&gt;</p>");

  QImage image = DuiLib::RenderWindowImage(window.GetPaintManager());
  QWidget* tip = VisibleToolTip();
  const QPoint place = tip->pos() - qwindow->mapToGlobal(QPoint(0, 0));
  const QPixmap drawn = tip->grab();
  QImage whole(std::max(image.width(), place.x() + drawn.width()),
               std::max(image.height(), place.y() + drawn.height()), QImage::Format_ARGB32);
  whole.fill(Qt::transparent);
  {
    QPainter painter(&whole);
    painter.drawImage(0, 0, image);
    painter.drawPixmap(place, drawn);
  }
  EXPECT_TRUE(whole.save(duitest::ScreenshotFolder() + "/keyboard_key_tooltip.png"));
}

}  // namespace

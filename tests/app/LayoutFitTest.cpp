// The main window's device bar, profile strip and mouse key page as laid out
// on a 1280 x 800 (DPI 96) and a 1920 x 1080 (DPI 144) screen in each of the
// four languages: every key row inside the list without scrolling, every
// control inside its parent, every text inside its control; the About window
// and the skin picker too.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontMetricsF>
#include <string>
#include <vector>

#include "SimulatedWindowTest.h"
#include "app/CAboutWnd.h"
#include "app/CSkinFrame.h"
#include "device/mouse/CQuillmarMouseDevice.h"
#include "dui/control/CListUI.h"
#include "dui/control/CLabelUI.h"
#include "dui/core/CControlFactory.h"
#include "dui/layout/CTabLayoutUI.h"
#include "dui/render/CRenderEngine.h"
#include "dui/render/WindowRender.h"
#include "panels/CDeviceOptionUI.h"
#include "panels/CKeySetControlUI.h"
#include "panels/RegisterPanels.h"
#include "platform/settings/SettingsStore.h"
#include "skin/SkinContract.h"
#include "storage/CDeviceProfileUI.h"
#include "storage/ShellServices.h"
#include "tests/support/TempFolder.h"

using namespace apptest;
using DuiLib::CControlUI;
using DuiLib::RECT;
using sim::SimulatedKind;

namespace {

constexpr const char* kLanguages[] = {"uk", "en", "th", "cn"};  // Language.config order

std::string Describe(CControlUI* control) {
  const RECT& r = control->GetPos();
  return std::string(control->GetClass()) + " \"" + control->GetName().str() + "\" text \"" +
         control->GetText().str() + "\" at " + std::to_string(r.left) + "," +
         std::to_string(r.top) + "-" + std::to_string(r.right) + "," + std::to_string(r.bottom);
}

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

DuiLib::IContainerUI* ContainerOf(CControlUI* control) {
  return static_cast<DuiLib::IContainerUI*>(control->GetInterface("IContainer"));
}

class LayoutFitTest : public SimulatedWindowTest<CMainWnd>,
                      public testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    SimulatedWindowTest::SetUp();
    RegisterPanelControls();
    DuiLib::CControlFactory::GetInstance()->RegistControl("CDeviceProfileUI",
                                                          CDeviceProfileUI::CreateControl);
    const QString fonts = QString::fromLocal8Bit(qgetenv("TQ580_FONT_DIR"));
    for (const char* file :
         {"Simplified_Chinese.ttf", "NotoSansThai-Regular.ttf", "NotoSansCJKtc-Regular.otf"})
      QFontDatabase::addApplicationFont(fonts + "/" + file);
    previousStore_ = ShellSettingsStore();
    SetShellSettingsStore(&store_);
    if (GetParam() == 144)
      screen = {{0, 0, 1920, 1080}, {0, 0, 1920, 1080}};
    else
      screen = {{0, 0, 1280, 800}, {0, 0, 1280, 800}};
    devices = std::make_unique<sim::SimulatedDevices>(
        std::vector{SimulatedKind::Mouse, SimulatedKind::Keyboard, SimulatedKind::MousePad,
                    SimulatedKind::Headset},
        "");
    CreateMainWindow();
    ASSERT_TRUE(PumpUntil([&] {
      for (int kind = 0; kind < static_cast<int>(kDeviceKindCount); ++kind)
        if (window->KindPages(kind).empty() || !Page(kind)->commandTransport.IsOpen()) return false;
      return true;
    }));
    SkipEndSessionPauses(*window);
    clock->Advance(2000);  // the device bar's timer sets the pages up
    ASSERT_TRUE(PumpUntil([&] {
      for (int kind = 0; kind < static_cast<int>(kDeviceKindCount); ++kind)
        if (Page(kind)->GetProfilePanel() == nullptr) return false;
      return true;
    }));
    window->ApplyWindowPlacement();
    ASSERT_EQ(window->GetDPI(), GetParam());
  }

  void TearDown() override {
    SimulatedWindowTest::TearDown();
    SetShellSettingsStore(previousStore_);
    DuiLib::CPaintManagerUI::SetAllDPI(96);
    DuiLib::CResourceManager::GetInstance()->LoadLanguage("lan_cn.xml");
  }

  CQuillmarUSBDevice* Page(int kind) { return window->KindPages(kind).at(0); }
  DuiLib::CPaintManagerUI& Pm() { return window->GetPaintManager(); }
  CControlUI* Find(const char* name) { return Pm().FindControl(name); }

  void Select(int kind) {
    for (int position = 0; position < window->Devices().DeviceOptionCount(); ++position)
      if (window->Devices().DeviceOptionAt(position)->GetDevice() == Page(kind))
        window->Devices().ShowDeviceOption(position, true, true);
    ASSERT_EQ(window->GetSelectedDevice(), Page(kind));
  }
  void Lay() { DuiLib::RenderWindowImage(Pm()); }

  // A text of a label, button or option larger than its control (less its
  // text padding) is cut or shortened with an ellipsis: one line wider than
  // the room, or wrapped lines taller than it.
  void ExpectTextFits(CControlUI* control) {
    auto* label = static_cast<DuiLib::CLabelUI*>(control->GetInterface("Label"));
    if (label == nullptr || control->GetText().IsEmpty()) return;
    const QFontMetricsF metrics(
        DuiLib::CRenderEngine::GetFont(control->GetManager(), label->GetFont()));
    const RECT& pos = control->GetPos();
    const RECT padding = label->GetTextPadding();
    const QRectF room(0, 0, (pos.right - pos.left) - padding.left - padding.right,
                      (pos.bottom - pos.top) - padding.top - padding.bottom);
    const QString text = DuiLib::ToQString(control->GetText());
    if (label->GetTextStyle() & DuiLib::DT_WORDBREAK) {
      const QRectF used = metrics.boundingRect(room, Qt::TextWordWrap, text);
      EXPECT_TRUE(used.width() <= room.width() && used.height() <= room.height())
          << Describe(control) << " needs " << used.width() << " x " << used.height();
    } else {
      EXPECT_LE(metrics.horizontalAdvance(text), room.width()) << Describe(control);
    }
  }

  // Every shown control under `root` lies inside its parent and shows its
  // whole text; lists, whose rows scroll, are checked by the caller, and
  // combos keep their items for the drop-down.
  void ExpectEverythingFits(CControlUI* root) {
    DuiLib::IContainerUI* container = ContainerOf(root);
    ExpectTextFits(root);
    if (container == nullptr || root->GetInterface("List") || root->GetInterface("Combo")) return;
    for (int i = 0; i < container->GetCount(); ++i) {
      CControlUI* child = container->GetItemAt(i);
      if (!child->IsVisible()) continue;
      if (!child->IsFloat()) {
        EXPECT_TRUE(Inside(child->GetPos(), root->GetPos()))
            << Describe(child) << " outside " << Describe(root);
      }
      ExpectEverythingFits(child);
    }
  }

 private:
  testsupport::TempFolder folder_;
  platform::SettingsStore store_{folder_ / "settings.json"};
  platform::SettingsStore* previousStore_ = nullptr;
};

// The key panel with each of its function pages, the key list below it with
// all eleven rows and no scroll bar, and the key names and assignments whole.
TEST_P(LayoutFitTest, MouseKeyPageShowsEveryRow) {
  Select(DEVKIND_MOUSE);
  auto* mouse = dynamic_cast<CQuillmarMouseDevice*>(Page(DEVKIND_MOUSE));
  ASSERT_NE(mouse, nullptr);
  auto* panel = dynamic_cast<CKeySetControlUI*>(mouse->GetKeySetPanel());
  ASSERT_NE(panel, nullptr);
  for (int language = 0; language < 4; ++language) {
    SCOPED_TRACE(kLanguages[language]);
    window->ApplyLanguage(language);
    window->SelectDevicePage(2);
    mouse->ShowKeyAssignments();
    panel->ShowKeySetLayout(true);
    auto* pages = dynamic_cast<DuiLib::CTabLayoutUI*>(
        panel->FindSubControl(skin::KeySetControl_xml::function_switch_tablayout));
    ASSERT_NE(pages, nullptr);
    for (int page = 0; page < pages->GetCount(); ++page) {
      SCOPED_TRACE("function page " + std::to_string(page));
      pages->SelectItem(page);
      for (const char* name : {skin::KeySetControl_xml::keyset_macro_cycle_layout})
        if (CControlUI* optional = panel->FindSubControl(name)) optional->SetVisible(true);
      Lay();
      ExpectEverythingFits(panel);
    }

    auto* list = dynamic_cast<DuiLib::CListUI*>(Find("device_setkeyinfo_list"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->IsVisible());
    ASSERT_EQ(list->GetCount(), CQuillmarMouseDevice::kMouseKeys);
    EXPECT_TRUE(Inside(list->GetPos(), mouse->GetPos())) << Describe(list);
    EXPECT_FALSE(Inside(list->GetPos(), panel->GetPos())) << "the list is under the panel";
    EXPECT_EQ(list->GetScrollRange().cy, 0) << "the rows need no scrolling";
    for (int row = 0; row < list->GetCount(); ++row) {
      CControlUI* item = list->GetItemAt(row);
      ASSERT_TRUE(item->IsVisible()) << row;
      EXPECT_TRUE(Inside(item->GetPos(), list->GetPos())) << row << ": " << Describe(item);
      DuiLib::IContainerUI* cells = ContainerOf(item);
      for (int cell = 0; cell < cells->GetCount(); ++cell) ExpectTextFits(cells->GetItemAt(cell));
    }
  }
}

// The title bar, the kind names of the device bar, the profile strip with its
// command buttons shown and each page's tabs, on every device's page.
TEST_P(LayoutFitTest, DeviceBarAndProfileStripFit) {
  for (int language = 0; language < 4; ++language) {
    SCOPED_TRACE(kLanguages[language]);
    window->ApplyLanguage(language);
    for (int kind = 0; kind < static_cast<int>(kDeviceKindCount); ++kind) {
      SCOPED_TRACE("kind " + std::to_string(kind));
      Select(kind);
      CDeviceProfileUI* profiles = Page(kind)->GetProfilePanel();
      ASSERT_NE(profiles, nullptr);
      profiles->ShowProfileMenu(1);
      Lay();
      ExpectEverythingFits(Pm().GetRoot());  // title bar, device bar, the page
      EXPECT_TRUE(Inside(profiles->GetPos(), Page(kind)->GetPos())) << Describe(profiles);
      profiles->ShowProfileMenu(0);
    }
  }
}

// Every device page on each of its tabs: nothing outside its parent, no text cut.
TEST_P(LayoutFitTest, EveryPageTabFits) {
  for (int language = 0; language < 4; ++language) {
    SCOPED_TRACE(kLanguages[language]);
    window->ApplyLanguage(language);
    for (int kind = 0; kind < static_cast<int>(kDeviceKindCount); ++kind) {
      SCOPED_TRACE("kind " + std::to_string(kind));
      Select(kind);
      for (int tab = 1; tab <= 8; ++tab) {
        SCOPED_TRACE("tab " + std::to_string(tab));
        window->SelectDevicePage(tab);
        Lay();
        ExpectEverythingFits(Pm().GetRoot());  // the page within the window too
      }
    }
  }
}

// The About window and the skin picker, which take the main window's DPI.
TEST_P(LayoutFitTest, AboutAndSkinPickerFit) {
  for (int language = 0; language < 4; ++language) {
    SCOPED_TRACE(kLanguages[language]);
    window->ApplyLanguage(language);
    Lay();
    CAboutWnd about;
    ASSERT_NE(about.Create(window->GetHWND(), "  ", 0, 0, 0, 0, 420, 300), nullptr);
    about.SetVersion("V0104");
    DuiLib::RenderWindowImage(about.GetPaintManager());
    ExpectEverythingFits(about.GetPaintManager().GetRoot());
    ::DestroyWindow(about.GetHWND());
    CSkinFrame* picker = CSkinFrame::Open(window->GetHWND(), Find("skinbtn"));
    ASSERT_NE(picker, nullptr);
    DuiLib::RenderWindowImage(*picker->GetPaintManagerUI());
    ExpectEverythingFits(picker->GetPaintManagerUI()->GetRoot());
    picker->Close(0);
    platform::ProcessPendingMessages();
  }
}

// The headset's two microphone sliders start at one x, whatever the language.
TEST_P(LayoutFitTest, HeadsetMicrophoneSlidersLineUp) {
  Select(DEVKIND_HEADSET);
  for (int language = 0; language < 4; ++language) {
    SCOPED_TRACE(kLanguages[language]);
    window->ApplyLanguage(language);
    window->SelectDevicePage(6);
    Lay();
    CControlUI* micIn = Pm().FindSubControlByName(Page(DEVKIND_HEADSET), "6533_MicIn_slider");
    CControlUI* monitor =
        Pm().FindSubControlByName(Page(DEVKIND_HEADSET), "6533_MicMoniter_slider");
    ASSERT_TRUE(micIn != nullptr && monitor != nullptr);
    ASSERT_TRUE(micIn->IsVisible());
    EXPECT_EQ(micIn->GetPos().left, monitor->GetPos().left);
  }
}

INSTANTIATE_TEST_SUITE_P(Dpi, LayoutFitTest, testing::Values(96, 144));

}  // namespace

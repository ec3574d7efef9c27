// The main window's child windows: settings placement and rows, About, the
// DPI stage colour picker, and the report to a tool program.
#include <gmock/gmock.h>

#include <QTimer>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "AppTestSupport.h"
#include "ChildWindowStandIns.h"
#include "SimulatedWindowTest.h"
#include "app/WorkToolReport.h"
#include "device/CHidTransport.h"
#include "device/RegisterDevicePages.h"
#include "device/mouse/CQuillmarMouseDevice.h"
#include "device/mouse/MouseParameterBlock.h"
#include "device/tables/DeviceKindTable.h"
#include "storage/JsonFileHelper.h"
#include "tests/support/TempFolder.h"
#include "platform/hid/SimulatedBus.h"
#include "dui/control/CColorPaletteUI.h"
#include "dui/layout/CTabLayoutUI.h"
#include "dui/window/DefaultKeyEvent.h"
#include "panels/CColorSelectWnd.h"
#include "storage/TextConversions.h"
#include "sim/SimDescriptors.h"
#include "sim/SimDevice.h"
#include "sim/SimMouse.h"
#include "sim/SimulatedDevices.h"

using namespace apptest;
using namespace DuiLib;
using testing::ElementsAre;

namespace {

class ChildWindowsTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    previousBus_ = platform::hid::SetCurrentHidBus(&bus);
    beforeCreate = [this](SeamedMainWnd& w) {
      w.m_makeSettingsWnd = [this] {
        return std::make_unique<StandInSettingsWnd>(&settings, settingsScript);
      };
      w.m_makeColorPickerWnd = [this] {
        return std::make_unique<StandInColorPicker>(&picker, confirmColour, chosenColour);
      };
      w.m_getInstalledVersion = [] { return 103; };
      w.dpiStagePage = [this]() -> std::unique_ptr<IDpiStagePage> {
        if (!mouseSelected) return nullptr;
        return std::make_unique<StandInDpiStagePage>(&stages);
      };
    };
  }
  void TearDown() override {
    MainWindowFixture::TearDown();
    platform::hid::SetCurrentHidBus(previousBus_);
  }

  // A shown main window at the DPI its monitor gives.
  void CreateShown(int dpi) {
    screen = dpi == 144 ? platform::ScreenGeometry{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}}
                        : platform::ScreenGeometry{{0, 0, 1366, 768}, {0, 0, 1366, 768}};
    Create();
    window->ApplyWindowPlacement();
    Send(UWM_INSTANCE_ACTIVATE_MSG);
    ASSERT_EQ(window->GetDPI(), dpi);
  }

  std::unique_ptr<sim::SimDevice> PlugMouse(uint16_t version, bool receiver) {
    auto mouse = std::make_unique<sim::SimDevice>(
        bus, sim::SimDevice::Identity{0x320F, 0x7074, static_cast<uint16_t>(receiver ? 0x7075 : 0),
                                      version, 1, &sim::kVendorInterfaceDescriptor, false,
                                      "mouse", !receiver});
    EXPECT_TRUE(mouse->Plug());
    return mouse;
  }

  platform::hid::SimulatedBus bus;
  SettingsRecord settings;
  std::function<void(HWND)> settingsScript;
  ColorPickerRecord picker;
  bool confirmColour = false;
  uint32_t chosenColour = 0;
  bool mouseSelected = true;
  DpiStageRecord stages;

 private:
  platform::hid::HidBus* previousBus_ = nullptr;
};

TEST_F(ChildWindowsTest, SettingsSitsAtTheTopRightOrCentredAndOpensOnce) {
  for (int dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    CreateShown(dpi);
    HWND during = nullptr;
    settingsScript = [&](HWND settingsWnd) {
      during = window->SettingsHandle();
      EXPECT_EQ(during, settingsWnd);
      window->OpenSettingsWindow(0);  // refused: already open
    };
    TNotifyUI click;  // the title bar's own button
    click.sType = DUI_MSGTYPE_CLICK;
    click.pSender = Find("setbtn");
    window->Notify(click);
    EXPECT_EQ(settings.opened, 1);
    EXPECT_NE(during, nullptr);
    EXPECT_EQ(window->SettingsHandle(), nullptr);
    EXPECT_EQ(settings.dpi, dpi);
    EXPECT_EQ(settings.parent, hwnd);
    const RECT main = window->GetHost()->GetScreenRect();
    const int in = 30 * dpi / 96, down = 60 * dpi / 96;
    const long width = 630 * dpi / 96;
    EXPECT_EQ(settings.shownAt.right - settings.shownAt.left, width);
    EXPECT_EQ(settings.shownAt.right, main.right - in);
    EXPECT_EQ(settings.shownAt.top, main.top + down);

    // From the menu: centred over the main window.
    window->OnMenuCommand("setwnd_menu", "", "");
    EXPECT_EQ(settings.opened, 2);
    EXPECT_NEAR((settings.shownAt.left + settings.shownAt.right) / 2, (main.left + main.right) / 2, 1);
    EXPECT_NEAR((settings.shownAt.top + settings.shownAt.bottom) / 2, (main.top + main.bottom) / 2, 1);
    Destroy();
    settings = {};
  }
}

TEST_F(ChildWindowsTest, VersionRowsFollowTheConnectedDevices) {
  auto cableMouse = PlugMouse(0x0105, false);
  auto receiverMouse = PlugMouse(0x0210, true);
  CHidTransport cable, receiver, closed;
  ASSERT_TRUE(cable.cableInterface.OpenHidDevice(cableMouse->CablePaths()[0], true, true, true, false));
  cable.SetLinkMode(1);
  cable.open = 1;
  ASSERT_TRUE(receiver.receiverInterface.OpenHidDevice(receiverMouse->ReceiverPaths()[0], true,
                                                       true, true, false));
  receiver.SetLinkMode(2);
  receiver.open = 1;

  struct Row {
    const char* name;
    std::vector<DeviceVersionSource> items;
    int mouseVersion, mouseAppKey, keyboardVersion, padVersion;
  };
  const Row rows[] = {
      {"nothing connected", {}, 0, 1, 0, 0},
      {"cable mouse only",
       {{0, &cable, true}, {1, &closed, false}, {-1, nullptr, false}},
       0x0105, 1, 0, 0},
      {"receiver mouse, item hidden: the row keeps its values", {{0, &receiver, false}}, 0x0105, 1,
       0, 0},
      {"receiver mouse, item visible", {{0, &receiver, true}}, 0x0210, -1, 0, 0},
      {"kind not found or beyond the rows, item past the rows: skipped",
       {{-1, &cable, true}, {9, &cable, true}, {}, {}, {}, {-1, nullptr, false}},
       0x0210, 1, 0, 0},
  };
  Create();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    window->versionSources = row.items;
    const DeviceVersionInfo app = window->BuildDeviceVersionRows();
    const auto& built = window->DeviceVersionRows();
    ASSERT_EQ(built.size(), 4u);
    EXPECT_EQ(built[0].version, row.mouseVersion);
    EXPECT_EQ(built[0].appKeyNumber, row.mouseAppKey);
    EXPECT_EQ(built[0].model, "RP40M02A");
    EXPECT_EQ(built[1].version, row.keyboardVersion);
    EXPECT_EQ(built[2].version, row.padVersion);
    EXPECT_EQ(app, built[3]);
    EXPECT_EQ(app.version, 103);
    EXPECT_EQ(app.model, "ALL");
    EXPECT_EQ(app.versionText, "V0104");
  }
  cable.CloseInterfaces();
  receiver.CloseInterfaces();
}

TEST_F(ChildWindowsTest, SettingsGetsOnlyRowsWithAVersion) {
  auto cableMouse = PlugMouse(0x0105, false);
  CHidTransport cable;
  ASSERT_TRUE(cable.cableInterface.OpenHidDevice(cableMouse->CablePaths()[0], true, true, true, false));
  cable.SetLinkMode(1);
  cable.open = 1;
  Create();
  window->versionSources = {{0, &cable, true}};
  window->OpenSettingsWindow(1);
  ASSERT_EQ(settings.items.size(), 2u);
  EXPECT_EQ(settings.items[0].model, "RP40M02A");
  EXPECT_EQ(settings.items[0].version, 0x0105);
  EXPECT_EQ(settings.items[0].appKeyNumber, 1);
  EXPECT_EQ(settings.items[1].model, "ALL");
  EXPECT_EQ(settings.items[1].version, 103);
  cable.CloseInterfaces();
}

TEST_F(ChildWindowsTest, AboutShowsTheVersionAndOpensOnce) {
  Create();
  HWND during = nullptr;
  // Runs inside the About window's modal loop.
  QTimer::singleShot(0, [&] {
    during = window->AboutHandle();
    window->OpenAboutWindow();  // refused: a second modal loop would never return here
    if (during) ::PostMessage(during, WM_CLOSE, 0, 0);
  });
  window->OnMenuCommand("about_menu", "", "");
  EXPECT_NE(during, nullptr);
  EXPECT_EQ(window->AboutHandle(), nullptr);
}

TEST_F(ChildWindowsTest, DpiStageColourCancelAndConfirm) {
  Create();
  stages.swatches[2] = 0xFF112233;
  stages.stages[2].red = 1;

  // Cancel: nothing changes.
  confirmColour = false;
  Click("DPI_color_option_2");
  EXPECT_EQ(picker.opened, 1);
  EXPECT_EQ(picker.shownColor, 0xFF112233u);
  EXPECT_EQ(picker.enable7Color, 0);
  EXPECT_EQ(picker.dpi, window->GetDPI());
  EXPECT_EQ(stages.swatches[2], 0xFF112233u);
  EXPECT_EQ(stages.stages[2].red, 1);
  EXPECT_EQ(stages.saves, 0);
  EXPECT_TRUE(stages.writes.empty());
  EXPECT_EQ(window->ColorHandle(), nullptr);

  // Confirm: swatch, stage bytes, profile and device.
  confirmColour = true;
  chosenColour = 0x00A1B2C3;
  Click("DPI_color_option_2");
  EXPECT_EQ(stages.swatches[2], 0x00A1B2C3u);
  EXPECT_EQ(stages.stages[2].red, 0xA1);
  EXPECT_EQ(stages.stages[2].green, 0xB2);
  EXPECT_EQ(stages.stages[2].blue, 0xC3);
  EXPECT_EQ(stages.saves, 1);
  ASSERT_EQ(stages.writes.size(), 1u);
  EXPECT_THAT(stages.writes[0],
              ElementsAre(0, 0, 1, CMainWnd::ScreenWidth(), CMainWnd::ScreenHeight()));

  // A short stage list grows to the stage.
  stages.stages.resize(1);
  Click("DPI_color_option_4");
  ASSERT_EQ(stages.stages.size(), 5u);
  EXPECT_EQ(stages.stages[4].blue, 0xC3);
}

TEST_F(ChildWindowsTest, DpiStageColourRefusesOtherPagesAndStages) {
  Create();
  confirmColour = true;
  mouseSelected = false;
  Click("DPI_color_option_1");
  mouseSelected = true;
  window->OpenDpiColorPicker(-1);
  window->OpenDpiColorPicker(5);
  EXPECT_EQ(picker.opened, 0);
  EXPECT_EQ(stages.saves, 0);
  EXPECT_EQ(stages.stages.size(), 5u);
  EXPECT_TRUE(trace.Contains("no stage 5"));
}

// The program's window with the real discovery thread and mouse page over a
// simulated cable mouse, and the stand-in colour picker.
class MouseDpiColourTest : public SimulatedWindowTest<CMainWnd> {
 protected:
  void SetUp() override {
    SimulatedWindowTest::SetUp();
    devices = std::make_unique<sim::SimulatedDevices>(
        std::vector<sim::SimulatedKind>{sim::SimulatedKind::Mouse}, simState.str());
    simMouse = dynamic_cast<sim::SimMouse*>(devices->Find(sim::SimulatedKind::Mouse));
    ASSERT_NE(simMouse, nullptr);
    auto made = std::make_unique<CMainWnd>();
    made->m_makeColorPickerWnd = [this] {
      return std::make_unique<StandInColorPicker>(&picker, confirmColour, chosenColour);
    };
    ASSERT_NO_FATAL_FAILURE(CreateMainWindow(std::move(made)));
    ASSERT_EQ(window->KindPages(DEVKIND_MOUSE).size(), 1u);
    page = dynamic_cast<CQuillmarMouseDevice*>(window->KindPages(DEVKIND_MOUSE)[0]);
    ASSERT_NE(page, nullptr);
    SkipEndSessionPause(*page);
    ASSERT_TRUE(PumpUntil(
        [&] { return window->GetSelectedDevice() == page && page->commandTransport.IsOpen(); }));
    // The user's profile, started from the mouse's defaults.
    page->SetProfileName("p1");
    page->LoadDefaultProfile();
    ASSERT_FALSE(ProfileText().empty());
    // The device holds the profile's block to begin with.
    ASSERT_EQ(page->WriteParameters(0, 0, 1, CMainWnd::ScreenWidth(), CMainWnd::ScreenHeight()), 1);
  }

  std::string ProfileText() const {
    std::ifstream in(page->GetProfilePath().str());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  testsupport::TempFolder simState;  // what TQ580_SIM_STATE names in the program
  sim::SimMouse* simMouse = nullptr;
  CQuillmarMouseDevice* page = nullptr;
  ColorPickerRecord picker;
  bool confirmColour = false;
  uint32_t chosenColour = 0;
};

TEST_F(MouseDpiColourTest, CancelLeavesTheDeviceAndConfirmWritesTheStageColour) {
  constexpr int kStage = 3;
  constexpr size_t kColour = MBP_STAGES + kStage * sizeof(DpiStage) + offsetof(DpiStage, red);
  const std::vector<uint8_t> before = simMouse->ParameterSlot(0);
  ASSERT_EQ(before.size(), kMouseParameterBlockSize);
  const std::string profileBefore = ProfileText();
  const uint32_t swatch = page->GetDpiStageColour(kStage);

  confirmColour = false;
  window->OpenDpiColorPicker(kStage);
  EXPECT_EQ(picker.opened, 1);
  EXPECT_EQ(picker.shownColor, swatch);
  EXPECT_EQ(simMouse->ParameterSlot(0), before);
  EXPECT_EQ(ProfileText(), profileBefore);
  EXPECT_EQ(page->GetDpiStageColour(kStage), swatch);

  confirmColour = true;
  chosenColour = 0x00A1B2C3;
  window->OpenDpiColorPicker(kStage);
  EXPECT_EQ(picker.opened, 2);
  const std::vector<uint8_t> after = simMouse->ParameterSlot(0);
  ASSERT_EQ(after.size(), kMouseParameterBlockSize);
  EXPECT_EQ(after[kColour], 0xA1);
  EXPECT_EQ(after[kColour + 1], 0xB2);
  EXPECT_EQ(after[kColour + 2], 0xC3);
  // The other stages' records stay as they were.
  for (size_t i = MBP_STAGES; i < MBP_CONSTANT; ++i) {
    if (i < kColour || i > kColour + 2) {
      EXPECT_EQ(after[i], before[i]) << "byte " << i;
    }
  }
  EXPECT_EQ(page->GetDpiStageColour(kStage), 0x00A1B2C3u);
  const Json::Value saved =
      JsonFileHelper::ReadJsonFile(page->GetProfilePath())["Device"][0]["DPIStages"]
                                                                   ["StageDPIs"][kStage];
  EXPECT_EQ(saved["StageColorR"].asInt(), 0xA1);
  EXPECT_EQ(saved["StageColorG"].asInt(), 0xB2);
  EXPECT_EQ(saved["StageColorB"].asInt(), 0xC3);

  // A stage the mouse does not hold opens nothing.
  window->OpenDpiColorPicker(CQuillmarMouseDevice::kStages);
  EXPECT_EQ(picker.opened, 2);
}

// The same opener with the real colour dialog, driven by clicks inside its
// modal loop, one step per posted message.
class MouseDpiRealColourTest : public MouseDpiColourTest {
 protected:
  // Forgets itself when the opener lets it go.
  class TrackedPicker : public CColorSelectWnd {
   public:
    TrackedPicker(ColorOptionFile file, CColorSelectWnd** slot)
        : CColorSelectWnd(std::move(file)), slot_(slot) {
      *slot_ = this;
    }
    ~TrackedPicker() override {
      if (*slot_ == this) *slot_ = nullptr;
    }

   private:
    CColorSelectWnd** slot_;
  };

  using Step = std::function<void(CColorSelectWnd&)>;

  void SetUp() override {
    MouseDpiColourTest::SetUp();
    if (HasFatalFailure()) return;
    std::filesystem::create_directories(pickerData.path() / "user");
    std::filesystem::copy_file(SourceFolder() + "DefaultData/color_option_info.config",
                               pickerData.path() / "color_option_info.config");
    window->m_makeColorPickerWnd = [this] {
      auto made = std::make_unique<TrackedPicker>(
          ColorOptionFile(pickerData.str() + "user/", pickerData.str()), &dialog);
      ++opened;
      return made;
    };
    platform::WindowDescription description;
    description.className = "ColourScript";
    driver = platform::CreateWindowHandle(description, [this](HWND hwnd, UINT msg, WPARAM, LPARAM) {
      if (msg != WM_USER) return LRESULT{0};
      // Waits for the dialog to be open and loaded ("windowinit" leaves no slot selected).
      const bool loaded = dialog && IsWindow(dialog->GetHWND()) && dialog->IsWindowVisible() &&
                          dialog->GetSelectedSlot() == -1;
      if (next == 0 && !loaded) {
        ::PostMessage(hwnd, WM_USER, 0, 0);
      } else if (next < steps.size() && dialog && IsWindow(dialog->GetHWND())) {
        steps[next++](*dialog);
        ::PostMessage(hwnd, WM_USER, 0, 0);
      }
      return LRESULT{0};
    });
  }
  void TearDown() override {
    if (driver) ::DestroyWindow(driver);
    MouseDpiColourTest::TearDown();
  }

  // Opens the dialog by a click on the stage's swatch and plays the steps.
  void ClickSwatch(int stage, std::vector<Step> script) {
    steps = std::move(script);
    next = 0;
    dialog = nullptr;
    ::PostMessage(driver, WM_USER, 0, 0);
    CPaintManagerUI& pm = window->GetPaintManager();
    CControlUI* swatch = pm.FindControl("DPI_color_option_" + std::to_string(stage));
    ASSERT_NE(swatch, nullptr);
    // The user first shows the page's DPI tab.
    for (CControlUI* c = swatch; c->GetParent(); c = c->GetParent())
      if (auto* tab = static_cast<CTabLayoutUI*>(c->GetParent()->GetInterface("TabLayout")))
        tab->SelectItem(c);
    pm.InjectClick(swatch);
    platform::ProcessPendingMessages();
    EXPECT_EQ(next, steps.size()) << "steps played";
  }
  static Step ClickOn(const char* name) {
    return [name](CColorSelectWnd& d) {
      d.GetPaintManager().InjectClick(d.GetPaintManager().FindControl(name));
    };
  }
  Step PickAt(int x, int y) {
    return [this, x, y](CColorSelectWnd& d) {
      auto* pallet = static_cast<CColorPaletteUI*>(d.GetPaintManager().FindControl("Pallet"));
      const RECT r = pallet->GetPos();
      d.GetPaintManager().InjectButtonDown({r.left + x, r.top + y});
      d.GetPaintManager().InjectButtonUp({r.left + x, r.top + y});
      picked = pallet->GetSelectColor();
    };
  }
  std::vector<uint8_t> StateBlock() const {
    // The mouse's state file is the one with parameter blocks.
    std::string raw;
    for (const auto& entry : std::filesystem::directory_iterator(simState.path())) {
      const Json::Value state = JsonFileHelper::ReadJsonFile(entry.path().string());
      if (state.isMember("ParameterBlocks")) raw = state["ParameterBlocks"][0]["Raw"].asString();
    }
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < raw.size(); i += 2)
      bytes.push_back(static_cast<uint8_t>(std::stoi(raw.substr(i, 2), nullptr, 16)));
    return bytes;
  }

  testsupport::TempFolder pickerData;
  CColorSelectWnd* dialog = nullptr;
  int opened = 0;
  HWND driver = nullptr;
  std::vector<Step> steps;
  size_t next = 0;
  uint32_t picked = 0;
};

TEST_F(MouseDpiRealColourTest, PaletteSlotAndConfirmByClicksWriteStageTwo) {
  constexpr int kStage = 2;
  constexpr size_t kColour = MBP_STAGES + kStage * sizeof(DpiStage) + offsetof(DpiStage, red);
  const std::vector<uint8_t> before = simMouse->ParameterSlot(0);
  const std::string profileBefore = ProfileText();
  const uint32_t swatch = page->GetDpiStageColour(kStage);

  // Cancel and Escape, after changing the colour, change nothing on the mouse.
  ClickSwatch(kStage, {ClickOn("collect_color_option_1"), PickAt(200, 40), ClickOn("laterbtn")});
  EXPECT_EQ(opened, 1);
  ClickSwatch(kStage, {PickAt(20, 150), [](CColorSelectWnd& d) {
                         d.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
                       }});
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(simMouse->ParameterSlot(0), before);
  EXPECT_EQ(ProfileText(), profileBefore);
  EXPECT_EQ(page->GetDpiStageColour(kStage), swatch);

  ClickSwatch(kStage, {ClickOn("collect_color_option_4"), PickAt(120, 60), ClickOn("okbtn")});
  EXPECT_EQ(opened, 3);
  ASSERT_NE(picked, swatch);
  const uint8_t red = picked >> 16 & 0xFF, green = picked >> 8 & 0xFF, blue = picked & 0xFF;
  EXPECT_EQ(page->GetDpiStageColour(kStage), picked);
  const std::vector<uint8_t> after = simMouse->ParameterSlot(0);
  ASSERT_EQ(after.size(), kMouseParameterBlockSize);
  EXPECT_EQ(after[kColour], red);
  EXPECT_EQ(after[kColour + 1], green);
  EXPECT_EQ(after[kColour + 2], blue);
  for (size_t i = 0; i < kMouseParameterBlockSize; ++i) {
    if (i < kColour || i > kColour + 2) {
      EXPECT_EQ(after[i], before[i]) << "byte " << i;
    }
  }
  EXPECT_EQ(StateBlock(), after);
  const Json::Value saved =
      JsonFileHelper::ReadJsonFile(page->GetProfilePath())["Device"][0]["DPIStages"]
                                                                   ["StageDPIs"][kStage];
  EXPECT_EQ(saved["StageColorR"].asInt(), red);
  EXPECT_EQ(saved["StageColorG"].asInt(), green);
  EXPECT_EQ(saved["StageColorB"].asInt(), blue);
  // The slot keeps the confirmed colour for the next opening.
  const Json::Value memory =
      JsonFileHelper::ReadJsonFile(pickerData.str() + "user/color_option_info.config");
  EXPECT_EQ(memory["coloroptioninfo"]["palletDialogcollectcoloroption"][4]["color"].asString(),
            FormatHex8(picked));
}

TEST(WorkToolReportTest, KindRowsAndZerosAfter) {
  const WorkToolReport report = BuildWorkToolReport();
  auto at = [&](size_t offset) {
    return report[offset] | report[offset + 1] << 8 | report[offset + 2] << 16 |
           report[offset + 3] << 24;
  };
  EXPECT_EQ(report.size(), 1024u);
  EXPECT_EQ(at(0), 2);
  EXPECT_EQ(at(4), 3);
  EXPECT_EQ(at(8), 0);
  EXPECT_EQ(at(12), 2);
  EXPECT_EQ(at(16), 4);
  const int kinds[4][3] = {{0x320F, 0x7074, 2}, {0x320F, 0x505B, 1}, {0x320F, 0x1004, 3},
                           {0x0C76, 0x1630, 7}};
  for (size_t i = 0; i < 4; ++i)
    for (size_t field = 0; field < 3; ++field)
      EXPECT_EQ(at(20 + 12 * i + 4 * field), kinds[i][field]) << i << "," << field;
  for (size_t offset = 68; offset < report.size(); ++offset)
    ASSERT_EQ(report[offset], 0) << offset;
}

}  // namespace

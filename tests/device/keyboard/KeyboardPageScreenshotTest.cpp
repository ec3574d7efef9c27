// The keyboard page as the program shows it, on Qt's offscreen platform:
// built from the skin's layout with its composite panels, set up as the shell
// does, connected to the keyboard simulator in mode 20 with painted keys, a
// reassigned key and a selected key; saved as PNG for review.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "device/ILightControl.h"
#include "device/keyboard/CQuillmarKeyboardDevice.h"
#include "dui/core/CPaintManagerUI.h"
#include "dui/layout/CVerticalLayoutUI.h"
#include "platform/hid/SimulatedBus.h"
#include "sim/SimDescriptors.h"
#include "sim/SimKeyboard.h"
#include "skin/SkinContract.h"
#include "tests/device/PageScreenshotSupport.h"
#include "tests/device/light/LightThreadDriver.h"
#include "tests/dui/SkinTestWindow.h"
#include "tests/support/DataHomeScope.h"
#include "tests/support/FakeClockScope.h"
#include "tests/support/TempFolder.h"

namespace {

// The lighting panel's layout under a stand-in for its class, which answers
// the custom-group list with group 1.
class StandInLightPanel : public DuiLib::CHorizontalLayoutUI, public ILightControl {
 public:
  void* GetInterface(const DuiLib::CDuiString& name) override {
    if (name == ILightControl::kInterfaceName) return static_cast<ILightControl*>(this);
    return CHorizontalLayoutUI::GetInterface(name);
  }
  void SetAudioLightInfo(const AudioLightInfo&) override {}
  AudioLightInfo GetAudioLightInfo(int) override { return {}; }
  void SelectCustomMode(int group) override { customMode = group; }
  int GetCustomMode() override { return customMode; }
  int customMode = 1;
};

// The keyboard page with its light thread in view, so the test can step it.
class SteppedKeyboard : public CQuillmarKeyboardDevice {
 public:
  LightThread& Thread() { return *lightThread; }
  LedFrame& Leds() { return ledColors; }
};

// The test's own classes for the shell's page builder.
DuiLib::CControlUI* CreateTestControl(const std::string& tag) {
  if (tag == "LightControl") return new StandInLightPanel;
  if (tag == "QuillmarKeyboardDevice") return new SteppedKeyboard;
  return nullptr;
}

// Hue around the colour wheel by LED slot.
std::vector<uint8_t> RainbowPage() {
  std::vector<uint8_t> page(378);
  for (int led = 0; led < 126; ++led) {
    const QColor colour = QColor::fromHsv(led * 360 / 126, 200, 255);
    page[3 * led] = static_cast<uint8_t>(colour.red());
    page[3 * led + 1] = static_cast<uint8_t>(colour.green());
    page[3 * led + 2] = static_cast<uint8_t>(colour.blue());
  }
  return page;
}

// A scene on the connected keyboard page: the page, its manager, the
// simulator and the clock.
using Scene = std::function<void(SteppedKeyboard* page, DuiLib::CPaintManagerUI& manager,
                                 sim::SimKeyboard& keyboard, testsupport::FakeClockScope& clock)>;

// The page built from the skin's layout and connected to the keyboard
// simulator, which starts in mode 20 with a rainbow in custom group 1.
void WithConnectedPage(const Scene& scene) {
  testsupport::FakeClockScope clock;
  testsupport::TempFolder home;
  testsupport::DataHomeScope dataHome(home.str());
  devicetest::LoadSkinForScreenshots();

  platform::hid::SimulatedBus bus;
  platform::hid::HidBus* previousBus = platform::hid::SetCurrentHidBus(&bus);
  sim::SimKeyboard keyboard(bus, {0x320F, 0x505B, 0x50EC, 0x0100, 1,
                                  &sim::kVendorInterfaceDescriptor, false, "keyboard"});
  ASSERT_TRUE(keyboard.Plug());
  std::vector<uint8_t> block(34);
  block[1] = 20;  // per-key colours
  block[2] = 4;
  block[25] = 1;  // custom group 1
  keyboard.SetMemory(0, block);
  keyboard.SetColourMemory(512, RainbowPage());

  {
    DuiLib::CPaintManagerUI manager;
    devicetest::ShellCallback callback(manager, CreateTestControl);
    DuiLib::CControlUI* root =
        devicetest::BuildShellPage(manager, callback, skin::keyboarddevice_xml::kFile);
    ASSERT_NE(root, nullptr);
    auto* page = dynamic_cast<SteppedKeyboard*>(root);
    ASSERT_NE(page, nullptr);

    CQuillmarUSBDevice::PageSetup setup;
    setup.pageXml = skin::keyboarddevice_xml::kFile;
    setup.keyCount = 170;
    setup.ledCount = 170;
    setup.kindIndex = 3;
    setup.kindName = "keyboard";
    setup.lightConfigName = "ovrin_light";
    page->SetUpPage(setup);

    // Key 10 (F10) reassigned in the profile the selector chose.
    ASSERT_NO_FATAL_FAILURE(devicetest::WriteSelectedProfileWithKey(manager, *page, 10, 0x700001));

    CHidTransport& transport = page->commandTransport;
    CHidTransport::Timeouts timeouts;
    timeouts.endSessionPauseMs = 0;  // the pause would wait for the fake clock
    transport.SetTimeouts(timeouts);
    ASSERT_TRUE(transport.cableInterface.OpenHidDevice(keyboard.CablePaths().at(3), true, true,
                                                       true, false));
    transport.SetLinkMode(1);
    transport.SetOpen(1);
    page->OnDeviceConnected();
    scene(page, manager, keyboard, clock);
    transport.CloseInterfaces();
  }
  platform::hid::SetCurrentHidBus(previousBus);
}

}  // namespace

TEST(KeyboardPageScreenshot, Mode20WithPaintedKeysAndBothMarks) {
  WithConnectedPage([](SteppedKeyboard* page, DuiLib::CPaintManagerUI& manager,
                       sim::SimKeyboard& keyboard, testsupport::FakeClockScope& clock) {
    page->SelectFunctionTab(1);
    LightInfo info = page->GetLightInfo();
    info.Red = 255;
    info.Green = 255;
    info.Blue = 255;
    page->SetLightInfo(info);
    for (int key : {44, 63, 64, 65, 66}) page->PaintCustomKey(key);  // W, Caps, A, S, D
    page->SelectKey(108);                                            // space, being edited
    lighttest::LightThreadDriver(page->Thread(), clock).Steps(4);
    page->PushLightFrame();

    manager.SetClientSize({1000, 720});
    manager.UpdateLayout();
    const QImage image = duitest::SaveScreenshot(manager, "keyboard_page_mode20");
    ASSERT_FALSE(image.isNull());
    // A lit key's light picture rings the key: its mean colour is the light's.
    auto mean = [&](const char* name) {
      const DuiLib::RECT r = manager.FindControl(name)->GetPos();
      long red = 0, green = 0, blue = 0, count = 0;
      for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
          const QRgb pixel = image.pixel(x, y);
          red += qRed(pixel);
          green += qGreen(pixel);
          blue += qBlue(pixel);
          ++count;
        }
      }
      return QColor(static_cast<int>(red / count), static_cast<int>(green / count),
                    static_cast<int>(blue / count));
    };
    // Painted keys are white; the others keep the device's rainbow.
    EXPECT_LT(mean("key_44").hsvSaturation(), 30);
    EXPECT_GT(mean("key_1").hsvSaturation(), 60);
    EXPECT_EQ(keyboard.ColourMemory(512 + 3 * 44, 3), (std::vector<uint8_t>{255, 255, 255}));
  });
}

// The diagonal wave (mode 18) as the page previews it: every key of the
// diagonal layout lit in wheel colours, neighbouring diagonals apart.
TEST(KeyboardPageScreenshot, Mode18DiagonalWave) {
  WithConnectedPage([](SteppedKeyboard* page, DuiLib::CPaintManagerUI& manager, sim::SimKeyboard&,
                       testsupport::FakeClockScope& clock) {
    page->SelectFunctionTab(1);
    LightInfo info = page->GetLightInfo();
    info.SelectItem = 18;
    info.Light = 4;
    info.Speed = 4;
    info.Fx = 1;
    page->SetLightInfo(info);
    page->ApplyProfile();
    lighttest::LightThreadDriver(page->Thread(), clock).Steps(6);
    page->PushLightFrame();

    manager.SetClientSize({1000, 720});
    manager.UpdateLayout();
    const QImage image = duitest::SaveScreenshot(manager, "keyboard_page_mode18");
    ASSERT_FALSE(image.isNull());
    for (int key : {0, 51, 62, 101, 119}) {
      const LedColor led = page->Leds().GetColor(static_cast<size_t>(key));
      EXPECT_EQ(led.level, 255) << key;
    }
    // Keys on one diagonal share a colour; the next diagonal is 7 wheel steps on.
    EXPECT_EQ(PackLedColor(page->Leds().GetColor(30)), PackLedColor(page->Leds().GetColor(50)));
    EXPECT_NE(PackLedColor(page->Leds().GetColor(51)), PackLedColor(page->Leds().GetColor(50)));
    EXPECT_EQ(page->Leds().GetColor(16).level, 0);  // no key of the diagonal layout
  });
}

// The mouse page as the program shows it, on Qt's offscreen platform: built
// from the skin's layout with its composite panels, set up as the shell does,
// connected to the mouse simulator through its receiver, a reassigned key
// and the key being edited; saved as PNG for review.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <string>

#include "device/mouse/CQuillmarMouseDevice.h"
#include "device/tables/DeviceTypes.h"
#include "dui/control/CEditUI.h"
#include "dui/control/COptionUI.h"
#include "dui/core/CPaintManagerUI.h"
#include "platform/hid/SimulatedBus.h"
#include "sim/SimDescriptors.h"
#include "sim/SimMouse.h"
#include "skin/SkinContract.h"
#include "tests/device/PageScreenshotSupport.h"
#include "tests/device/light/LightThreadDriver.h"
#include "tests/dui/SkinTestWindow.h"
#include "tests/support/DataHomeScope.h"
#include "tests/support/FakeClockScope.h"
#include "tests/support/TempFolder.h"

namespace {

// The mouse page with its light thread in view, so the test can step it.
class SteppedMouse : public CQuillmarMouseDevice {
 public:
  LightThread& Thread() { return *lightThread; }
};

// The test's own classes for the shell's page builder.
DuiLib::CControlUI* CreateTestControl(const std::string& tag) {
  if (tag == "QuillmarMouseDevice") return new SteppedMouse;
  return nullptr;
}

TEST(MousePageScreenshot, ReceiverMouseWithItsDpiStages) {
  testsupport::FakeClockScope clock;
  testsupport::TempFolder home;
  testsupport::DataHomeScope dataHome(home.str());
  devicetest::LoadSkinForScreenshots();

  platform::hid::SimulatedBus bus;
  platform::hid::HidBus* previousBus = platform::hid::SetCurrentHidBus(&bus);
  sim::SimMouse mouse(
      bus, {0x320F, 0x7074, 0x221D, 0x0100, 1, &sim::kVendorInterfaceDescriptor, false, "mouse"});
  ASSERT_TRUE(mouse.Plug());
  std::vector<uint8_t> block(71);
  block[1] = 3;  // static
  block[2] = 4;
  block[6] = 0x00;
  block[7] = 0x99;
  block[8] = 0xFF;
  block[12] = 3;  // active stage
  mouse.SetParameterSlot(0, block);

  {
    DuiLib::CPaintManagerUI manager;
    devicetest::ShellCallback callback(manager, CreateTestControl);
    DuiLib::CControlUI* root =
        devicetest::BuildShellPage(manager, callback, skin::mousedevice_xml::kFile);
    ASSERT_NE(root, nullptr);
    auto* page = dynamic_cast<SteppedMouse*>(root);
    ASSERT_NE(page, nullptr);

    CQuillmarUSBDevice::PageSetup setup;
    setup.pageXml = skin::mousedevice_xml::kFile;
    setup.keyCount = 11;
    setup.ledCount = 15;
    setup.kindIndex = 0;
    setup.hasPowerStatus = 1;
    setup.kindName = "mouse";
    setup.lightListIndex = 1;
    setup.lightConfigName = "ovrin_light";
    setup.matchEntry.deviceType = DEVTYPE_MOUSE;
    page->SetUpPage(setup);

    // Key 3 (forward) reassigned in the profile the selector chose.
    ASSERT_NO_FATAL_FAILURE(devicetest::WriteSelectedProfileWithKey(manager, *page, 3, 0x700001));

    CHidTransport& transport = page->commandTransport;
    CHidTransport::Timeouts timeouts;
    timeouts.endSessionPauseMs = 0;  // the pause would wait for the fake clock
    transport.SetTimeouts(timeouts);
    ASSERT_TRUE(transport.receiverInterface.OpenHidDevice(mouse.ReceiverPaths().at(3), true, true,
                                                          true, false));
    transport.SetLinkMode(2);
    transport.SetOpen(1);
    page->OnDeviceConnected();
    page->SelectKey(1);          // right button, being edited
    page->SelectFunctionTab(5);  // the DPI and report-rate page
    lighttest::LightThreadDriver(page->Thread(), clock).Steps(4);
    page->PushLightFrame();

    // The template's stage 1 is 14 steps: 1600 DPI; the device's stage 3 is active.
    EXPECT_EQ(dynamic_cast<DuiLib::CEditUI*>(manager.FindControl("DPI_edit_1"))->GetText(),
              DuiLib::CDuiString("1600"));
    EXPECT_TRUE(
        dynamic_cast<DuiLib::COptionUI*>(manager.FindControl("DPI_select_check_3"))->IsSelected());

    manager.SetClientSize({1000, 720});
    manager.UpdateLayout();
    const QImage image = duitest::SaveScreenshot(manager, "mouse_page_receiver");
    ASSERT_FALSE(image.isNull());
    page->Thread().StopLightThread();
    transport.CloseInterfaces();
  }
  platform::hid::SetCurrentHidBus(previousBus);
}

}  // namespace

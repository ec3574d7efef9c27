// The headset's microphone panel on an offscreen main window with the
// simulated headset, its sound settings going to a private sound server that
// carries the headset's source: the real panel's level and switch, moved and
// clicked through the skin engine, reach the server.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "LightPageSupport.h"
#include "app/HeadsetSoundChip.h"
#include "device/headset/CQuillmarHS6533Device.h"
#include "dui/control/COptionUI.h"
#include "dui/control/CSliderUI.h"
#include "tests/platform/support/PrivatePulseServer.h"

using namespace apptest;

namespace {

using Server = testsupport::PrivatePulseServer;

class HeadsetPulsePanelsTest : public LightPageTest {
 protected:
  void SetUp() override {
    if (!server.started()) GTEST_SKIP() << "no private PulseAudio server: " << server.Log();
    LightPageTest::SetUp();
    if (HasFatalFailure()) return;
    soundChip.emplace(0x0C76, 0x1630);
    ASSERT_TRUE(soundChip->installed());
    // The headset arrives again, now finding its source on the server.
    Page(DEVKIND_HEADSET)->OnDeviceConnected();
    Select(DEVKIND_HEADSET);
    window->SelectDevicePage(6);  // the equaliser tab
    window->GetPaintManager().UpdateLayout();
    ASSERT_TRUE(Find("6533_MicIn_option")->IsVisible());
  }
  void TearDown() override {
    if (!server.started()) return;
    soundChip.reset();  // the simulated chip again while the window ends
    LightPageTest::TearDown();
  }
  DuiLib::CControlUI* Find(const char* name) {
    return window->GetPaintManager().FindSubControlByName(Page(DEVKIND_HEADSET), name);
  }
  std::string Pactl(const std::string& arguments) {
    return server.Pactl(arguments).value_or("(pactl failed)");
  }

  Server server{Server::HeadsetScript("0c76", "1630")};
  std::optional<HeadsetSoundChip> soundChip;
};

TEST_F(HeadsetPulsePanelsTest, LevelAndMuteReachTheHeadsetsSource) {
  auto* slider = dynamic_cast<DuiLib::CSliderUI*>(Find("6533_MicIn_slider"));
  auto* option = dynamic_cast<DuiLib::COptionUI*>(Find("6533_MicIn_option"));
  ASSERT_NE(slider, nullptr);
  ASSERT_NE(option, nullptr);
  if (!option->IsSelected()) window->GetPaintManager().InjectClick(option);
  ASSERT_TRUE(option->IsSelected());
  EXPECT_NE(Pactl("get-source-mute headsetmic").find("no"), std::string::npos);

  slider->SetValue(57);
  window->GetPaintManager().SendNotify(slider, DuiLib::DUI_MSGTYPE_VALUECHANGED);
  EXPECT_NE(Pactl("get-source-volume headsetmic").find(" 57% "), std::string::npos)
      << Pactl("get-source-volume headsetmic");

  window->GetPaintManager().InjectClick(option);
  EXPECT_FALSE(option->IsSelected());
  EXPECT_NE(Pactl("get-source-mute headsetmic").find("yes"), std::string::npos)
      << Pactl("get-source-mute headsetmic");
  auto* headset = dynamic_cast<CQuillmarHS6533Device*>(Page(DEVKIND_HEADSET));
  ASSERT_NE(headset, nullptr);
  EXPECT_EQ(headset->GetSystemSetStages().MicInValue, 57);
  EXPECT_EQ(headset->GetSystemSetStages().MicInSelect, 0);
}

}  // namespace

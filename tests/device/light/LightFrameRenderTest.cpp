#include <gtest/gtest.h>

#include <QImage>

#include "controls/CDeviceKeyButtonUI.h"
#include "device/CHidTransport.h"
#include "device/light/LightEngine.h"
#include "device/light/LightFramePush.h"
#include "device/light/LightFrameSender.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/controls/RenderSupport.h"
#include "tests/support/TempFolder.h"

namespace {

using controlstest::Describe;
using controlstest::Near;

// Three key buttons drawn black with a white light picture, bound as LEDs 0..2.
struct KeyPage {
  KeyPage() {
    controlstest::WriteSolidPicture(Path("black"), Qt::black);
    controlstest::WriteSolidPicture(Path("white"), Qt::white);
    std::string markup = "<Window><HorizontalLayout>";
    for (int i = 0; i < 3; ++i) {
      markup += "<DeviceKeyButton name=\"key" + std::to_string(i) +
                "\" width=\"40\" height=\"40\" normalimage=\"" + Path("black") +
                "\" lightimage=\"" + Path("white") + "\"/>";
    }
    markup += "<Control/></HorizontalLayout></Window>";
    page = std::make_unique<controlstest::Page>(markup);
    for (int i = 0; i < 3; ++i) {
      buttons.push_back(page->Find<DuiLib::CDeviceKeyButtonUI>(("key" + std::to_string(i)).c_str()));
    }
    frame.Resize(4);  // LED 3 has no button
    buttons.push_back(nullptr);
  }
  std::string Path(const std::string& name) const { return (folder / (name + ".png")).string(); }
  QImage Render(const std::string& name) { return controlstest::RenderToPng(page->manager, name); }

  testsupport::TempFolder folder;
  std::unique_ptr<controlstest::Page> page;
  LightButtons buttons;
  LedFrame frame;
  LightEngine engine{LightKind::Mouse, frame};
};

TEST(LightFrameRender, PureRedGreenAndBlueLedsShowThoseColours) {
  KeyPage p;
  p.engine.SetLedColor(0, 0xFF0000FFu);  // packed red lowest, level highest
  p.engine.SetLedColor(1, 0xFF00FF00u);
  p.engine.SetLedColor(2, 0xFFFF0000u);
  p.engine.SetLedColor(3, 0xFFFFFFFFu);
  PushLightFrame(p.frame, p.buttons, 1);
  const QImage image = p.Render("light_frame_rgb");
  const QColor want[] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(Near(image.pixel(20 + 40 * i, 20), want[i])) << i << Describe(image.pixel(20 + 40 * i, 20));
  }
}

TEST(LightFrameRender, ControlLightOffKeepsTheLastColoursAndHiddenButtonsAreSkipped) {
  KeyPage p;
  p.engine.SetLedColor(0, 0xFF00FF00u);
  p.engine.SetLedColor(1, 0xFF00FF00u);
  PushLightFrame(p.frame, p.buttons, 1);
  p.engine.SetLedColor(0, 0xFF0000FFu);
  PushLightFrame(p.frame, p.buttons, 0);
  EXPECT_EQ(p.buttons[0]->GetLightColor(), 0x0000FF00u);
  p.buttons[1]->SetVisible(false);
  PushLightFrame(p.frame, p.buttons, 1);
  EXPECT_EQ(p.buttons[0]->GetLightColor(), 0x000000FFu);
  EXPECT_EQ(p.buttons[1]->GetLightColor(), 0x0000FF00u);
}

TEST(LightFrameRender, KeyboardKeysGoDarkAwayFromTheLightTab) {
  KeyPage p;
  CHidTransport transport;  // closed: nothing is streamed in these modes anyway
  LightFrameSender sender(transport);
  p.engine.SetLedColor(0, 0xFF0000FFu);
  KeyboardFrameState state;
  state.mode = 3;
  PushKeyboardLightFrame(p.frame, p.buttons, state, sender);
  EXPECT_EQ(p.buttons[0]->GetLightColor(), 0x000000FFu);
  EXPECT_EQ(p.buttons[0]->GetLightBrightness(), 255);
  state.functionTab = 2;
  PushKeyboardLightFrame(p.frame, p.buttons, state, sender);
  EXPECT_EQ(p.buttons[0]->GetLightColor(), 0u);
  EXPECT_EQ(p.buttons[0]->GetLightBrightness(), 0);
  const QImage image = p.Render("light_frame_keyboard_dark");
  EXPECT_TRUE(Near(image.pixel(20, 20), Qt::black)) << Describe(image.pixel(20, 20));
}

}  // namespace

#include <gtest/gtest.h>

#include "controls/CRedioMacroButtonUI.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/support/FakeClockScope.h"

namespace {

using controlstest::Page;
using DuiLib::CRedioMacroButtonUI;

TEST(RecordButton, PulsesDownToEightyAndBackInEighteenStepsPer900Ms) {
  testsupport::FakeClockScope clock;
  Page page(R"(<Window><VerticalLayout>
    <RedioMacroButton name="rec" redioimage="rec.png" normalimage="normal.png"/>
  </VerticalLayout></Window>)");
  auto* button = page.Find<CRedioMacroButtonUI>("rec");
  ASSERT_NE(button, nullptr);
  button->SetPulsing(true);

  std::vector<int> fades;
  for (int step = 0; step < 19; ++step) {
    clock.Advance(50);
    fades.push_back(button->GetFade());
  }
  const std::vector<int> expected = {235, 215, 195, 175, 155, 135, 115, 95,  80, 100,
                                     120, 140, 160, 180, 200, 220, 240, 255, 235};
  EXPECT_EQ(fades, expected);
  EXPECT_EQ(button->GetNormalImage(), "res='rec.png' fade='235'");

  button->SetPulsing(false);
  clock.Advance(500);
  EXPECT_EQ(button->GetFade(), 235);
}

TEST(RecordButton, EmptyRecordImageKeepsTheNormalImage) {
  testsupport::FakeClockScope clock;
  Page page(R"(<Window><VerticalLayout>
    <RedioMacroButton name="rec" normalimage="normal.png"/>
  </VerticalLayout></Window>)");
  auto* button = page.Find<CRedioMacroButtonUI>("rec");
  ASSERT_NE(button, nullptr);
  button->SetPulsing(true);
  clock.Advance(500);
  EXPECT_EQ(button->GetNormalImage(), "normal.png");
  EXPECT_EQ(button->GetFade(), 255);
}

TEST(RecordButton, OneTimerEventWithoutPulseStepsOnceAndStops) {
  testsupport::FakeClockScope clock;
  Page page(R"(<Window><VerticalLayout>
    <RedioMacroButton name="rec" RedioImage="rec.png"/>
  </VerticalLayout></Window>)");
  auto* button = page.Find<CRedioMacroButtonUI>("rec");
  ASSERT_NE(button, nullptr);
  page.manager.SetTimer(button, CRedioMacroButtonUI::kPulseTimer, 50);
  clock.Advance(300);
  EXPECT_EQ(button->GetFade(), 235);
  EXPECT_FALSE(page.manager.HasTimer(button, CRedioMacroButtonUI::kPulseTimer));
}

}  // namespace

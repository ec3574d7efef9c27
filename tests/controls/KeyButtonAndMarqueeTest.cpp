#include <gtest/gtest.h>

#include "controls/CDeviceKeyButtonUI.h"
#include "controls/CSelectPanelUI.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/support/TraceCapture.h"

namespace {

using controlstest::Notification;
using controlstest::Page;
using DuiLib::CDeviceKeyButtonUI;
using DuiLib::POINT;

// Three keys, a nested key (not a direct child) and a label on a 400 x 200 panel.
constexpr const char* kPicture = R"(<Window><VerticalLayout>
  <SelectPanel name="panel" width="400" height="200">
    <DeviceKeyButton name="k1" float="true" pos="10,10,50,50"/>
    <DeviceKeyButton name="k2" float="true" pos="60,10,100,50"/>
    <DeviceKeyButton name="k3" float="true" pos="10,100,50,140"/>
    <Label name="other" float="true" pos="200,10,240,50"/>
    <HorizontalLayout name="row" float="true" pos="300,10,390,50">
      <DeviceKeyButton name="nested"/>
    </HorizontalLayout>
  </SelectPanel>
  <Control/>
</VerticalLayout></Window>)";

TEST(KeyButton, StartsWithThePictureDefaults) {
  CDeviceKeyButtonUI key;
  EXPECT_STREQ(key.GetClass(), "DeviceKeyButton");
  EXPECT_EQ(key.GetLightColor(), 255u);
  EXPECT_EQ(key.GetLightBrightness(), 200);
  EXPECT_FALSE(key.IsLightOn());
  EXPECT_EQ(key.GetSetImageHidden(), 1);
  EXPECT_EQ(key.GetUnsetImageHidden(), 1);
  EXPECT_EQ(key.GetKeySelectedMark(), 0);
  EXPECT_EQ(key.IsMarqueeSelected(), 0);
}

TEST(KeyButton, TakesItsImagesWithoutCaseAndDropsTheNameColour) {
  CDeviceKeyButtonUI key;
  key.SetAttribute("LightImage", "light.png");
  key.SetAttribute("KEYSETIMAGE", "set.png");
  key.SetAttribute("keyunsetimage", "unset.png");
  key.SetAttribute("normalimage", "normal.png");
  EXPECT_EQ(key.GetLightImage(), "light.png");
  EXPECT_EQ(key.GetKeySetImage(), "set.png");
  EXPECT_EQ(key.GetKeyUnsetImage(), "unset.png");
  EXPECT_EQ(key.GetNormalImage(), "normal.png");

  testsupport::TraceCapture trace;
  for (const char* value : {"#FFFF0000", "FF00FF00", "not a colour"})
    key.SetAttribute("gmnametextcolor", value);
  EXPECT_EQ(key.GetTextColor(), 0u);
  EXPECT_EQ(key.GetNormalImage(), "normal.png");
  EXPECT_EQ(key.GetLightColor(), 255u);
  EXPECT_TRUE(trace.Contains("gmnametextcolor"));
}

TEST(KeyButton, DoubleClickSendsDbclickThenTheReleaseClicks) {
  Page page(kPicture);
  auto* k1 = page.Find<CDeviceKeyButtonUI>("k1");
  ASSERT_NE(k1, nullptr);
  page.manager.InjectButtonDown({20, 20});
  page.manager.InjectButtonUp({20, 20});
  page.manager.InjectDoubleClick({20, 20});
  page.manager.InjectButtonUp({20, 20});
  EXPECT_EQ(page.recorder.got,
            (std::vector<Notification>{{"click", "k1"}, {"dbclick", "k1"}, {"click", "k1"}}));

  page.recorder.got.clear();
  k1->SetEnabled(false);
  page.manager.InjectDoubleClick({20, 20});
  page.manager.InjectButtonUp({20, 20});
  EXPECT_TRUE(page.recorder.got.empty());
}

TEST(KeyButton, LightColourIsStoredAsGiven) {
  CDeviceKeyButtonUI key;
  key.SetLightColor(0x00123456, 17, true);
  EXPECT_EQ(key.GetLightColor(), 0x00123456u);
  EXPECT_EQ(key.GetLightBrightness(), 17);
  EXPECT_TRUE(key.IsLightOn());
}

// Only keys whose light changed since the last repaint are repainted, nested
// ones included; an unchanged colour or a hidden key asks for nothing.
TEST(KeyButton, RepaintChangedLightsRepaintsOnlyTheKeysThatChanged) {
  Page page(kPicture);
  std::vector<std::string> repainted;
  page.manager.SetInvalidateSink([&](const DuiLib::RECT& rc) {
    for (const char* name : {"k1", "k2", "k3", "nested"}) {
      const DuiLib::RECT key = page.Find(name)->GetPos();
      if (rc.left == key.left && rc.top == key.top && rc.right == key.right &&
          rc.bottom == key.bottom)
        repainted.push_back(name);
    }
  });
  auto* k2 = page.Find<CDeviceKeyButtonUI>("k2");
  page.Find<CDeviceKeyButtonUI>("k1")->SetLightColor(0x0000FF00, 255, true);
  k2->SetLightColor(k2->GetLightColor(), k2->GetLightBrightness(), k2->IsLightOn());
  page.Find<CDeviceKeyButtonUI>("k3")->SetVisible(false);
  page.Find<CDeviceKeyButtonUI>("k3")->SetLightColor(0x000000FF, 255, true);
  page.Find<CDeviceKeyButtonUI>("nested")->SetLightColor(0x000000FF, 80, true);
  repainted.clear();

  CDeviceKeyButtonUI::RepaintChangedLights(page.Find("panel"));
  EXPECT_EQ(repainted, (std::vector<std::string>{"k1", "nested"}));
  repainted.clear();
  CDeviceKeyButtonUI::RepaintChangedLights(page.Find("panel"));
  EXPECT_TRUE(repainted.empty()) << "repainted once per change";
}

struct MarqueeCase {
  const char* name;
  POINT from;
  POINT to;
  bool separatorCapture;
  std::vector<int> flags;  // k1, k2, k3, nested after the drag (all start at 1)
  bool notified;
};

TEST(SelectPanel, MarksTheKeysTheDragTouches) {
  const MarqueeCase cases[] = {
      {"drag over two keys", {5, 5}, {70, 30}, false, {1, 1, 0, 1}, true},
      {"drag backwards over one key", {55, 145}, {5, 120}, false, {0, 0, 1, 1}, true},
      {"drag touching no key", {150, 150}, {190, 190}, false, {0, 0, 0, 1}, true},
      {"click without movement", {5, 5}, {5, 5}, false, {1, 1, 1, 1}, false},
      {"separator capture", {5, 5}, {70, 30}, true, {1, 1, 1, 1}, false},
  };
  for (const MarqueeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Page page(kPicture);
    const char* keys[] = {"k1", "k2", "k3", "nested"};
    for (const char* key : keys) page.Find<CDeviceKeyButtonUI>(key)->SetMarqueeSelected(1);
    auto* panel = page.Find<DuiLib::CSelectPanelUI>("panel");
    ASSERT_NE(panel, nullptr);

    page.manager.InjectButtonDown(c.from);
    if (c.separatorCapture) page.manager.SetCapture(panel);
    if (c.from.x != c.to.x || c.from.y != c.to.y) page.manager.InjectMouseMove(c.to);
    page.manager.InjectButtonUp(c.to);

    std::vector<int> flags;
    for (const char* key : keys)
      flags.push_back(page.Find<CDeviceKeyButtonUI>(key)->IsMarqueeSelected());
    EXPECT_EQ(flags, c.flags);
    const std::vector<Notification> expected =
        c.notified ? std::vector<Notification>{{"click_select_end", "panel"}}
                   : std::vector<Notification>{};
    EXPECT_EQ(page.recorder.got, expected);
    EXPECT_EQ(page.manager.GetCapture(), nullptr);
  }
}

TEST(SelectPanel, PressOnAKeyIsTheKeysNotAMarquee) {
  Page page(kPicture);
  page.Drag({20, 20}, {150, 150});
  EXPECT_TRUE(page.recorder.got.empty());
  EXPECT_EQ(page.Find<CDeviceKeyButtonUI>("k3")->IsMarqueeSelected(), 0);
}

TEST(SelectPanel, DisabledPanelSelectsNothing) {
  Page page(kPicture);
  page.Find("panel")->SetEnabled(false);
  page.Drag({5, 5}, {70, 30});
  EXPECT_TRUE(page.recorder.got.empty());
  EXPECT_EQ(page.Find<CDeviceKeyButtonUI>("k1")->IsMarqueeSelected(), 0);
}

}  // namespace

#include <gtest/gtest.h>

#include "controls/CHandImgButtonUI.h"
#include "tests/controls/ControlsTestSupport.h"

namespace {

using controlstest::Notification;
using controlstest::Page;
using DuiLib::CHandImgButtonUI;

// A 100 x 80 picture button: its delete icon covers (70,51)-(90,71).
constexpr const char* kPictureButton = R"(<Window><VerticalLayout>
  <HandImgButton name="pic" width="100" height="80" handimage="pic.png"
      deletenormalimage="del.png" DeleteHotImage="del_hot.png"/>
  <Control/>
</VerticalLayout></Window>)";

TEST(PictureButton, DeleteIconSitsInTheLowerRightCorner) {
  Page page(kPictureButton);
  auto* pic = page.Find<CHandImgButtonUI>("pic");
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->GetHandImage(), "pic.png");
  EXPECT_EQ(pic->GetDeleteRect(), (DuiLib::RECT{70, 51, 90, 71}));
}

TEST(PictureButton, HiddenDeleteIconNeverClicksYetSwapsItsImage) {
  Page page(kPictureButton);
  auto* pic = page.Find<CHandImgButtonUI>("pic");
  ASSERT_TRUE(pic->IsDeleteIconHidden());

  page.manager.InjectMouseMove({75, 55});
  EXPECT_EQ(pic->GetCurrentDeleteImage(), "del_hot.png");
  page.manager.InjectMouseMove({20, 20});
  EXPECT_EQ(pic->GetCurrentDeleteImage(), "del.png");
  page.Drag({75, 55}, {75, 55});
  EXPECT_EQ(page.recorder.got, (std::vector<Notification>{{"msenter", "pic"}, {"click", "pic"}}));

  page.recorder.got.clear();
  pic->SetDeleteIconHidden(false);
  page.Drag({75, 55}, {75, 55});
  page.Drag({20, 20}, {20, 20});
  page.Drag({20, 20}, {300, 300});  // released outside: nothing
  EXPECT_EQ(page.recorder.got,
            (std::vector<Notification>{
                {"click_handdelete", "pic"}, {"click", "pic"}, {"msleave", "pic"}}));
  EXPECT_EQ(pic->GetButtonState() & (DuiLib::UISTATE_PUSHED | DuiLib::UISTATE_CAPTURED), 0u);
}

TEST(PictureButton, DisabledButtonIgnoresPressesAndHover) {
  Page page(kPictureButton);
  auto* pic = page.Find<CHandImgButtonUI>("pic");
  pic->SetEnabled(false);
  page.Drag({20, 20}, {20, 20});
  EXPECT_TRUE(page.recorder.got.empty());
}

}  // namespace

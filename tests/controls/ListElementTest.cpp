#include <gtest/gtest.h>

#include "controls/CCloudShareListItemUI.h"
#include "controls/CComboEditContainerElementUI.h"
#include "dui/control/CListUI.h"
#include "tests/controls/ControlsTestSupport.h"

namespace {

using controlstest::Notification;
using controlstest::Page;
using DuiLib::CComboEditContainerElementUI;

constexpr const char* kList = R"(<Window><VerticalLayout>
  <List name="list" height="200">
    <ComboEditContainerElement name="row0" height="30"/>
    <ComboEditContainerElement name="row1" height="30" selectedimage="sel.png"/>
  </List>
  <Control/>
</VerticalLayout></Window>)";

TEST(ComboEditElement, EachRowKeepsItsOwnChildren) {
  Page page(kList);
  auto* row0 = page.Find<CComboEditContainerElementUI>("row0");
  auto* row1 = page.Find<CComboEditContainerElementUI>("row1");
  ASSERT_NE(row0, nullptr);
  ASSERT_NE(row1, nullptr);
  for (auto* row : {row0, row1}) {
    ASSERT_NE(row->GetText1(), nullptr);
    ASSERT_NE(row->GetText2(), nullptr);
    ASSERT_NE(row->GetDelayEdit(), nullptr);
    EXPECT_EQ(row->FindSubControl("delay_edit"), row->GetDelayEdit());
  }
  EXPECT_NE(row0->GetText1(), row1->GetText1());
  EXPECT_NE(row0->GetDelayEdit(), row1->GetDelayEdit());
}

TEST(ComboEditElement, PressSelectsQuietlyReleaseClicksEnterReturns) {
  Page page(kList);
  auto* list = page.Find<DuiLib::CListUI>("list");
  auto* row1 = page.Find<CComboEditContainerElementUI>("row1");
  ASSERT_NE(row1, nullptr);
  const DuiLib::RECT rc = row1->GetPos();
  // A point of the row not covered by its edit or labels' own handling.
  const DuiLib::POINT pt{rc.right - 2, rc.top + 1};
  DuiLib::TEventUI down;
  down.Type = DuiLib::UIEVENT_BUTTONDOWN;
  down.ptMouse = pt;
  row1->DoEvent(down);
  EXPECT_EQ(list->GetCurSel(), 1);
  DuiLib::TEventUI up = down;
  up.Type = DuiLib::UIEVENT_BUTTONUP;
  row1->DoEvent(up);
  DuiLib::TEventUI enter;
  enter.Type = DuiLib::UIEVENT_KEYDOWN;
  enter.chKey = DuiLib::UIKEY_RETURN;
  row1->DoEvent(enter);
  DuiLib::TEventUI timer;
  timer.Type = DuiLib::UIEVENT_TIMER;
  timer.wParam = 7;
  row1->DoEvent(timer);
  EXPECT_EQ(
      page.recorder.got,
      (std::vector<Notification>{
          {"itemclick", "row1"}, {"itemactivate", "row1"}, {"return", "row1"}, {"timer", "row1"}}));

  DuiLib::TEventUI ctrlDown = down;
  ctrlDown.wKeyState = DuiLib::UIKEYSTATE_CONTROL;
  row1->DoEvent(ctrlDown);
  EXPECT_EQ(list->GetCurSel(), -1);
}

TEST(ComboEditElement, SelectionChangesAndDelayReturnsMarkItChanged) {
  Page page(kList);
  auto* row0 = page.Find<CComboEditContainerElementUI>("row0");
  auto* row1 = page.Find<CComboEditContainerElementUI>("row1");
  DuiLib::TNotifyUI msg;
  msg.sType = "return";
  msg.pSender = row1->GetDelayEdit();  // the other row's edit
  row0->Notify(msg);
  EXPECT_FALSE(row0->IsChanged());
  msg.pSender = row0->GetDelayEdit();
  row0->Notify(msg);
  EXPECT_TRUE(row0->IsChanged());

  msg.sType = "selectchanged";
  msg.pSender = nullptr;
  row1->Notify(msg);
  EXPECT_TRUE(row1->IsChanged());
}

TEST(CloudShareItem, IsAListRowWithItsOwnClass) {
  Page page(R"(<Window><VerticalLayout>
    <List name="list"><CloudShareListItemUI name="item" height="30"/></List>
  </VerticalLayout></Window>)");
  auto* item = page.Find<CCloudShareListItemUI>("item");
  ASSERT_NE(item, nullptr);
  EXPECT_STREQ(item->GetClass(), "CloudShareListItemUI");
  EXPECT_TRUE(item->Activate());
  EXPECT_EQ(page.recorder.got, (std::vector<Notification>{{"itemactivate", "item"}}));
}

}  // namespace

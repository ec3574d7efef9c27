#include <gtest/gtest.h>

#include "dui/control/CButtonUI.h"
#include "dui/control/CColorPaletteUI.h"
#include "dui/control/CComboUI.h"
#include "dui/control/CEditUI.h"
#include "dui/control/CListElementUI.h"
#include "dui/control/CListUI.h"
#include "dui/control/COptionUI.h"
#include "dui/control/CSliderUI.h"
#include "dui/core/DesktopWheel.h"
#include "dui/layout/CTabLayoutUI.h"
#include "tests/dui/DuiTestSupport.h"

namespace {

using namespace DuiLib;
using duitest::Center;
using duitest::Notification;

class ControlBehaviourTest : public testing::Test {
 protected:
  duitest::BuiltTree tree{"controls.xml"};
  std::vector<Notification>& got = tree.recorder.got;
};

TEST_F(ControlBehaviourTest, OptionGroupsSelectOneAndNotifyOnlyTheNewlySelected) {
  auto* a = tree.Find<COptionUI>("opt_a");
  auto* b = tree.Find<COptionUI>("opt_b");
  auto* c = tree.Find<COptionUI>("opt_c");
  auto* pages = tree.Find<CTabLayoutUI>("pages");
  ASSERT_TRUE(a && b && c && pages);
  EXPECT_TRUE(a->IsSelected());

  struct Step {
    const char* name;
    const char* click;
    bool a, b, c;
    int page;
    std::vector<Notification> notifications;
  };
  const Step steps[] = {
      {"select b",
       "opt_b",
       false,
       true,
       false,
       1,
       {{"click", "opt_b"}, {"selectchanged", "opt_b"}}},
      {"selected b again changes nothing", "opt_b", false, true, false, 1, {{"click", "opt_b"}}},
      {"unbound c keeps the page",
       "opt_c",
       false,
       false,
       true,
       1,
       {{"click", "opt_c"}, {"selectchanged", "opt_c"}}},
      {"back to a",
       "opt_a",
       true,
       false,
       false,
       0,
       {{"click", "opt_a"}, {"selectchanged", "opt_a"}}},
  };
  for (const auto& step : steps) {
    got.clear();
    tree.Click(step.click);
    EXPECT_EQ(a->IsSelected(), step.a) << step.name;
    EXPECT_EQ(b->IsSelected(), step.b) << step.name;
    EXPECT_EQ(c->IsSelected(), step.c) << step.name;
    EXPECT_EQ(pages->GetCurSel(), step.page) << step.name;
    EXPECT_EQ(tree.recorder.Of({"click", "selectchanged"}), step.notifications) << step.name;
  }
}

TEST_F(ControlBehaviourTest, OptionsWithoutGroupToggleAndCodeChangesDoNotNotify) {
  auto* solo = tree.Find<COptionUI>("solo");
  auto* check = tree.Find<CCheckBoxUI>("check");
  auto* b = tree.Find<COptionUI>("opt_b");
  tree.Click("solo");
  tree.Click("solo");
  EXPECT_FALSE(solo->IsSelected());
  EXPECT_EQ(tree.recorder.Of({"selectchanged"}),
            (std::vector<Notification>{{"selectchanged", "solo"}, {"selectchanged", "solo"}}));

  got.clear();
  tree.Click("check");
  EXPECT_TRUE(check->GetCheck());
  EXPECT_EQ(tree.recorder.Of({"selectchanged", "checkclick"}),
            (std::vector<Notification>{{"selectchanged", "check"}, {"checkclick", "check"}}));

  got.clear();
  b->Selected(true, false);
  check->SetCheck(false);
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(tree.Find<CTabLayoutUI>("pages")->GetCurSel(), 1);  // bound page follows code too
  b->Selected(false, true);
  EXPECT_EQ(got, (std::vector<Notification>{{"selectchanged", "opt_b"}}));
}

TEST_F(ControlBehaviourTest, ComboSelectItem1NotifiesOnlyWhenAsked) {
  auto* combo = tree.Find<CComboUI>("combo");
  struct Step {
    const char* name;
    int index;
    bool notify;
    bool result;
    int selected;
    std::vector<Notification> notifications;
  };
  const Step steps[] = {
      {"quiet select", 1, false, true, 1, {}},
      {"notified select", 3, true, true, 3, {{"itemselect", "combo", 3, 1}}},
      {"same again", 3, true, true, 3, {}},
      {"out of range", 4, true, false, 3, {}},
      {"below -1", -2, true, false, 3, {}},
      {"clear", -1, false, true, -1, {}},
  };
  for (const auto& step : steps) {
    got.clear();
    EXPECT_EQ(combo->SelectItem1(step.index, false, step.notify), step.result) << step.name;
    EXPECT_EQ(combo->GetCurSel(), step.selected) << step.name;
    EXPECT_EQ(got, step.notifications) << step.name;
  }
  combo->SelectItem(0);
  EXPECT_EQ(combo->GetText(), "static");
  EXPECT_EQ(got.back(), (Notification{"itemselect", "combo", 0, static_cast<LPARAM>(-1)}));

  // The wheel picks like a user and skips the hidden item.
  combo->SelectItem1(1, false, false);
  got.clear();
  tree.manager.InjectWheel(Center(combo), -120);
  EXPECT_EQ(combo->GetCurSel(), 3);
  EXPECT_EQ(got, (std::vector<Notification>{{"itemselect", "combo", 3, 1}}));
}

// A wheel notch moves a list by whole rows, as many as the desktop's setting.
TEST_F(ControlBehaviourTest, AWheelNotchScrollsTheDesktopsRowsPerNotch) {
  auto* list = tree.Find<CListUI>("list");
  for (int i = 0; i < 16; ++i) {
    auto* row = new CListContainerElementUI;
    row->SetFixedHeight(30);
    list->Add(row);
  }
  tree.manager.UpdateLayout();
  const int step = 30 * DesktopWheelRows();
  tree.manager.InjectWheel(Center(list), -120);
  EXPECT_EQ(list->GetScrollPos().cy, step);
  tree.manager.InjectWheel(Center(list), -240);
  EXPECT_EQ(list->GetScrollPos().cy, 3 * step);
  tree.manager.InjectWheel(Center(list), 120);
  EXPECT_EQ(list->GetScrollPos().cy, 2 * step);
}

// Items keep the rectangles the drop-down last laid them out at: the combo's
// window neither hit-tests nor paints them.
TEST_F(ControlBehaviourTest, ComboItemsLeftOverTheComboAreNotItsTargets) {
  auto* combo = tree.Find<CComboUI>("combo");
  // As the drop-down's layout left the item: shown, over the combo.
  combo->GetItemAt(0)->SetInternVisible(true);
  combo->GetItemAt(0)->SetPos(combo->GetPos(), false);
  EXPECT_EQ(tree.manager.FindControl(Center(combo)), combo);
  combo->SelectItem1(1, false, false);
  got.clear();
  tree.manager.InjectButtonDown(Center(combo));
  tree.manager.InjectButtonUp(Center(combo));
  EXPECT_EQ(combo->GetCurSel(), 1);
  EXPECT_TRUE(tree.recorder.Of({"itemselect"}).empty());
  combo->CloseDropDown();
}

TEST_F(ControlBehaviourTest, ListSelectionFromCodeAndByTheUser) {
  auto* list = tree.Find<CListUI>("list");
  ASSERT_EQ(list->GetCount(), 4);
  EXPECT_EQ(list->GetItemAt(2)->GetUserData(), "guid-2");
  EXPECT_EQ(list->GetItemAt(4), nullptr);
  EXPECT_EQ(list->GetItemAt(-1), nullptr);

  EXPECT_TRUE(list->SelectItem(1, false));
  EXPECT_EQ(got, (std::vector<Notification>{{"itemselect", "list", 1, static_cast<LPARAM>(-1)}}));
  got.clear();
  EXPECT_TRUE(list->SelectItem(2, false, false));
  EXPECT_FALSE(list->SelectItem(9));
  EXPECT_EQ(list->GetCurSel(), 2);
  EXPECT_TRUE(got.empty());

  // SelectItemActivate selects and scrolls, and never activates.
  EXPECT_TRUE(list->SelectItemActivate(3));
  EXPECT_EQ(tree.recorder.Of({"itemselect", "itemactivate"}),
            (std::vector<Notification>{{"itemselect", "list", 3, 2}}));
  EXPECT_GT(list->GetScrollPos().cy, 0);

  list->EndDown();
  EXPECT_EQ(list->GetScrollPos().cy, list->GetScrollRange().cy);
  // A user pick: press selects, release clicks.
  list->HomeUp();
  EXPECT_EQ(list->GetScrollPos().cy, 0);
  tree.manager.UpdateLayout();
  got.clear();
  tree.manager.InjectClick(list->GetItemAt(0));
  EXPECT_EQ(tree.recorder.Of({"itemselect", "itemclick", "itemactivate"}),
            (std::vector<Notification>{{"itemselect", "list", 0, 3}, {"itemclick", "row"}}));
}

TEST_F(ControlBehaviourTest, ListRowsActivateOnDoubleClickEnterAndRightClick) {
  auto* list = tree.Find<CListUI>("list");
  CControlUI* row1 = list->GetItemAt(1);
  const POINT at = Center(row1);

  tree.manager.InjectDoubleClick(at);
  EXPECT_EQ(tree.recorder.Of({"itemactivate"}),
            (std::vector<Notification>{{"itemactivate", "row"}}));

  got.clear();
  tree.manager.InjectRButtonDown(Center(list->GetItemAt(2)));
  tree.manager.InjectRButtonUp(Center(list->GetItemAt(2)));
  EXPECT_EQ(list->GetCurSel(), 2);
  EXPECT_EQ(tree.recorder.Of({"itemselect", "itemactivate"}),
            (std::vector<Notification>{{"itemselect", "list", 2, static_cast<LPARAM>(-1)},
                                       {"itemactivate", "row"}}));

  got.clear();
  tree.manager.InjectClick(row1);  // the list takes focus
  tree.manager.InjectKeyDown(UIKEY_RETURN);
  EXPECT_EQ(tree.recorder.Of({"itemactivate"}),
            (std::vector<Notification>{{"itemactivate", "row"}}));
  got.clear();
  tree.manager.InjectKeyDown(UIKEY_DOWN);
  EXPECT_EQ(list->GetCurSel(), 2);
  EXPECT_EQ(tree.recorder.Of({"itemselect"}),
            (std::vector<Notification>{{"itemselect", "list", 2, 1}}));
}

TEST_F(ControlBehaviourTest, SliderDragRaisesMovesThenOneValueChanged) {
  auto* slider = tree.Find<CSliderUI>("slider");
  ASSERT_EQ(slider->GetValue(), 50);
  const RECT rc = slider->GetPos();  // 210 wide, 200 of travel: 2 px per step
  const long y = (rc.top + rc.bottom) / 2;
  const POINT thumb = Center(slider);  // thumb sits at the value's place
  ASSERT_TRUE(slider->GetThumbRect().Contains(thumb));

  tree.manager.InjectButtonDown(thumb);
  tree.manager.InjectMouseMove({thumb.x + 20, y});
  tree.manager.InjectMouseMove({thumb.x + 40, y});
  tree.manager.InjectButtonUp({thumb.x + 40, y});
  EXPECT_EQ(slider->GetValue(), 70);
  EXPECT_EQ(tree.recorder.Of({"movevaluechanged", "valuechanged"}),
            (std::vector<Notification>{{"movevaluechanged", "slider"},
                                       {"movevaluechanged", "slider"},
                                       {"valuechanged", "slider"}}));

  // A drag that ends where it began changes nothing.
  got.clear();
  const POINT back = Center(slider);
  tree.manager.InjectButtonDown({rc.left + 5 + 140, y});
  tree.manager.InjectMouseMove({rc.left + 5 + 160, y});
  tree.manager.InjectButtonUp({rc.left + 5 + 140, y});
  EXPECT_EQ(slider->GetValue(), 70);
  EXPECT_TRUE(tree.recorder.Of({"valuechanged"}).empty());
  (void)back;

  // A click on the track and a wheel notch each change the value once.
  got.clear();
  tree.manager.InjectClick(slider);  // the centre: value 50
  EXPECT_EQ(slider->GetValue(), 50);
  tree.manager.InjectWheel(Center(slider), 120);
  EXPECT_EQ(slider->GetValue(), 51);
  EXPECT_EQ(tree.recorder.Of({"valuechanged", "movevaluechanged"}),
            (std::vector<Notification>{{"valuechanged", "slider"}, {"valuechanged", "slider"}}));

  got.clear();
  slider->SetValue(10);
  EXPECT_TRUE(got.empty());
}

TEST_F(ControlBehaviourTest, FocusPairsSurviveHideDisableRemoveAndPageChange) {
  struct Case {
    const char* name;
    std::function<void(duitest::BuiltTree&)> action;
  };
  const Case cases[] = {
      {"focus moves", [](auto& t) { t.Click("edit_b"); }},
      {"click on empty space", [](auto& t) { t.Click("filler"); }},
      {"click on a label", [](auto& t) { t.Click("label"); }},
      {"hidden", [](auto& t) { t.Find("edit_a")->SetVisible(false); }},
      {"parent hidden", [](auto& t) { t.Find("page0")->SetVisible(false); }},
      {"disabled", [](auto& t) { t.Find("edit_a")->SetEnabled(false); }},
      {"removed",
       [](auto& t) {
         auto* page = static_cast<CContainerUI*>(t.Find("page0")->GetInterface("Container"));
         page->Remove(t.Find("edit_a"));
       }},
      {"page switched", [](auto& t) { t.Click("opt_b"); }},
      {"window hidden", [](auto& t) { t.manager.OnWindowHidden(); }},
  };
  for (const auto& c : cases) {
    duitest::BuiltTree t("controls.xml");
    t.Click("edit_a");
    ASSERT_EQ(t.recorder.Of({"setfocus", "killfocus"}),
              (std::vector<Notification>{{"setfocus", "edit_a"}}))
        << c.name;
    t.recorder.got.clear();
    c.action(t);
    const auto focus = t.recorder.Of({"setfocus", "killfocus"});
    ASSERT_FALSE(focus.empty()) << c.name;
    EXPECT_EQ(focus.front(), (Notification{"killfocus", "edit_a"})) << c.name;
    EXPECT_EQ(std::count(focus.begin(), focus.end(), Notification{"killfocus", "edit_a"}), 1)
        << c.name;
    EXPECT_NE(t.manager.GetFocus() ? t.manager.GetFocus()->GetName().str() : "", "edit_a")
        << c.name;
  }
}

TEST_F(ControlBehaviourTest, EditTypingLimitsAndKeys) {
  auto* edit = tree.Find<CEditUI>("edit_a");
  tree.Click("edit_a");
  tree.manager.InjectText("12a3456789");  // digits only, at most 6
  EXPECT_EQ(edit->GetText(), "123456");
  EXPECT_EQ(tree.recorder.Of({"textchanged"}).size(), 6u);
  tree.manager.InjectKeyDown(UIKEY_RETURN);
  EXPECT_EQ(tree.recorder.Of({"return"}), (std::vector<Notification>{{"return", "edit_a"}}));

  // The number limit applies before "killfocus" is seen.
  std::string textAtKillFocus;
  tree.recorder.hook = [&](TNotifyUI& msg) {
    if (msg.sType == "killfocus") textAtKillFocus = msg.pSender->GetText().str();
  };
  tree.manager.InjectKeyDown(UIKEY_TAB);
  EXPECT_EQ(textAtKillFocus, "65535");
  EXPECT_EQ(tree.manager.GetFocus(), tree.Find("edit_b"));

  // Tab order: next enabled visible tab stop, the disabled edit skipped.
  tree.manager.InjectKeyDown(UIKEY_TAB);
  EXPECT_EQ(tree.manager.GetFocus(), tree.Find("btn_page0"));
  tree.manager.InjectKeyDown(UIKEY_TAB, UIKEYSTATE_SHIFT);
  EXPECT_EQ(tree.manager.GetFocus(), tree.Find("edit_b"));

  auto* name = tree.Find<CEditUI>("edit_b");
  name->SetText("");
  tree.manager.InjectText("Профиль 😀");
  EXPECT_EQ(name->GetText().GetLength(), 9);
  tree.manager.InjectKeyDown(UIKEY_BACK);
  EXPECT_EQ(name->GetText(), "Профиль ");
  name->SetReadOnly(true);
  tree.manager.InjectText("x");
  tree.manager.InjectKeyDown(UIKEY_BACK);
  EXPECT_EQ(name->GetText(), "Профиль ");
}

TEST_F(ControlBehaviourTest, ButtonClicksOnlyOnReleaseInsideOrByKey) {
  auto* btn = tree.Find<CButtonUI>("btn");
  const POINT inside = Center(btn);
  tree.manager.InjectButtonDown(inside);
  tree.manager.InjectButtonUp({inside.x, inside.y + 300});
  EXPECT_TRUE(tree.recorder.Of({"click"}).empty());
  tree.manager.InjectButtonDown(inside);
  tree.manager.InjectButtonUp(inside);
  tree.manager.InjectKeyDown(UIKEY_SPACE);
  tree.manager.InjectKeyDown(UIKEY_RETURN);
  EXPECT_EQ(tree.recorder.Of({"click"}).size(), 3u);
  btn->SetEnabled(false);
  tree.Click("btn");
  EXPECT_EQ(tree.recorder.Of({"click"}).size(), 3u);
}

TEST_F(ControlBehaviourTest, ColorPaletteNotifiesUserPicksOnly) {
  auto* palette = tree.Find<CColorPaletteUI>("palette");
  palette->SetSelectColor(0x123456);
  EXPECT_EQ(palette->GetSelectColor(), 0xFF123456u);
  EXPECT_TRUE(got.empty());
  const RECT rc = palette->GetPos();
  tree.manager.InjectButtonDown({rc.left, rc.top});  // hue 0, full brightness: red
  tree.manager.InjectButtonUp({rc.left, rc.top});
  EXPECT_EQ(palette->GetSelectColor(), 0xFFFF0000u);
  EXPECT_EQ(tree.recorder.Of({"colorchanged"}),
            (std::vector<Notification>{{"colorchanged", "palette"}}));
}

TEST_F(ControlBehaviourTest, ColorPaletteDragNotifiesOnceAtReleaseAndOnlyForANewColour) {
  auto* palette = tree.Find<CColorPaletteUI>("palette");
  const RECT rc = palette->GetPos();
  const auto midY = (rc.top + rc.bottom) / 2;
  tree.manager.InjectButtonDown({rc.left, rc.top});
  for (auto x = rc.left; x < rc.right; x += 3) tree.manager.InjectMouseMove({x, midY});
  const DWORD shown = palette->GetSelectColor();
  EXPECT_NE(shown, 0xFFFF0000u);  // the drag shows each colour it passes
  EXPECT_TRUE(tree.recorder.Of({"colorchanged"}).empty());
  tree.manager.InjectButtonUp({rc.right - 1, midY});
  EXPECT_EQ(tree.recorder.Of({"colorchanged"}).size(), 1u);

  // A drag that ends on the colour it started from changes nothing.
  const POINT start{rc.left + 5, midY};
  tree.manager.InjectButtonDown(start);
  tree.manager.InjectButtonUp(start);
  const size_t before = tree.recorder.Of({"colorchanged"}).size();
  tree.manager.InjectButtonDown(start);
  tree.manager.InjectMouseMove({rc.right - 5, rc.top});
  tree.manager.InjectMouseMove(start);
  tree.manager.InjectButtonUp(start);
  EXPECT_EQ(tree.recorder.Of({"colorchanged"}).size(), before);
}

}  // namespace

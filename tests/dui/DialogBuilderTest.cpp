#include "dui/core/CDialogBuilder.h"

#include <gtest/gtest.h>

#include "dui/control/CButtonUI.h"
#include "dui/core/CControlFactory.h"
#include "dui/core/CResourceManager.h"
#include "dui/layout/CTabLayoutUI.h"
#include "dui/layout/CVerticalLayoutUI.h"
#include "tests/dui/DuiTestSupport.h"
#include "tests/support/TraceCapture.h"

namespace {

using namespace DuiLib;

// A program control known to the factory only.
class CFooUI : public CControlUI {
 public:
  LPCTSTR GetClass() const override { return "FooUI"; }
  void SetAttribute(LPCTSTR name, LPCTSTR value) override {
    if (EqualsNoCase(name, "bar")) {
      ParseUIInt(value, bar);
      return;
    }
    CControlUI::SetAttribute(name, value);
  }
  int bar = 0;
};

CControlUI* MakeFoo() { return new CFooUI; }

// Builds the composite tag "Panel" from its own layout, by resource id.
class PanelCallback : public IDialogBuilderCallback {
 public:
  CControlUI* CreateControl(LPCTSTR pstrClass) override {
    if (!EqualsNoCase(pstrClass, "Panel")) return nullptr;
    CDialogBuilder builder;
    return builder.Create("XML_PANEL");
  }
};

class DialogBuilderTest : public testing::Test {
 protected:
  void SetUp() override {
    CPaintManagerUI::SetResourcePath(duitest::FixtureFolder().c_str());
    ASSERT_TRUE(CResourceManager::GetInstance()->LoadResource("res.xml"));
    static const bool registered = CControlFactory::GetInstance()->RegistControl("CFooUI", MakeFoo);
    EXPECT_TRUE(registered);
  }
  void TearDown() override { CResourceManager::GetInstance()->Release(); }

  // Built inside the test so the trace capture sees the build.
  std::unique_ptr<duitest::BuiltTree> Build() {
    auto tree = std::make_unique<duitest::BuiltTree>("builder.xml", &callback_);
    return tree;
  }

  PanelCallback callback_;
};

TEST_F(DialogBuilderTest, DefaultsStylesCompositesAndFactoryClasses) {
  auto tree = Build();
  ASSERT_NE(tree->root, nullptr);

  auto* plain = tree->Find<CButtonUI>("plain");
  EXPECT_EQ(plain->GetFixedHeight(), 24);
  EXPECT_EQ(plain->GetTextColor(), 0xFF112233u);

  // Default first, then the style where "style" stands, then later attributes.
  auto* styled = tree->Find<CButtonUI>("styled");
  EXPECT_EQ(styled->GetFixedHeight(), 24);
  EXPECT_EQ(styled->GetFixedWidth(), 70);
  EXPECT_EQ(styled->GetFont(), 1);
  EXPECT_EQ(styled->GetTextColor(), 0xFF000001u);

  // The composite's own layout, with the tag's attributes over its root.
  CControlUI* panel = tree->Find("panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(tree->Find("panel_root"), nullptr);
  EXPECT_EQ(panel->GetUserData(), "from-tag");
  EXPECT_EQ(panel->GetFixedWidth(), 120);
  EXPECT_EQ(panel->GetFixedHeight(), 50);
  EXPECT_NE(tree->Find("panel_button"), nullptr);

  auto* foo = tree->Find<CFooUI>("foo");
  ASSERT_NE(foo, nullptr);
  EXPECT_EQ(foo->bar, 7);
  EXPECT_EQ(foo->GetFixedHeight(), 40);
  EXPECT_FALSE(CControlFactory::GetInstance()->RegistControl("CFooUI", MakeFoo));

  // Window settings reach the manager.
  EXPECT_EQ(tree->manager.GetInitSize().cx, 400);
  EXPECT_EQ(tree->manager.GetRoundCorner().cx, 5);
  EXPECT_EQ(tree->manager.GetCaptionRect().bottom, 30);
  EXPECT_EQ(tree->manager.GetFontInfo(1)->iSize, 16);
  EXPECT_TRUE(tree->manager.GetFontInfo(1)->bBold);
  EXPECT_EQ(tree->manager.GetDefaultFontInfo().sFontName, "Noto Sans");
}

TEST_F(DialogBuilderTest, NamesResolveFirstInTreeOrderAndIncludesAcceptBothSeparators) {
  auto tree = Build();
  EXPECT_EQ(tree->Find("dup")->GetText(), "first");
  EXPECT_EQ(tree->manager.FindSubControlByName(tree->root, "dup")->GetText(), "first");
  EXPECT_EQ(tree->manager.FindSubControlByName(tree->Find("holder"), "dup")->GetText(), "second");
  EXPECT_NE(tree->Find("included_label"), nullptr);
  // A tab layout shows the page its layout names once built; the other stays findable.
  EXPECT_TRUE(tree->Find("t1")->IsVisible());
  EXPECT_FALSE(tree->Find("t0")->IsVisible());
  auto* tabs = tree->Find<CTabLayoutUI>("tabs");
  EXPECT_FALSE(tabs->SelectItem(2));
  EXPECT_FALSE(tabs->SelectItem(-1));
  EXPECT_EQ(tabs->GetCurSel(), 1);

  auto* root = static_cast<CContainerUI*>(tree->root->GetInterface("Container"));
  EXPECT_TRUE(root->Remove(tree->Find("dup")));
  EXPECT_EQ(tree->Find("dup")->GetText(), "second");
  tree->Find("dup")->SetName("renamed");
  EXPECT_EQ(tree->Find("dup"), nullptr);
  EXPECT_NE(tree->Find("renamed"), nullptr);
}

TEST_F(DialogBuilderTest, BadInputIsTracedAndSurvived) {
  testsupport::TraceCapture trace;
  auto tree = Build();
  ASSERT_NE(tree->root, nullptr);
  EXPECT_TRUE(trace.Contains("unknown tag <NoSuchThing>"));
  EXPECT_EQ(tree->Find("ghost_child"), nullptr);
  EXPECT_TRUE(trace.Contains("Include cycle"));
  EXPECT_NE(tree->Find("cycle_root"), nullptr);

  CControlUI* bad = tree->Find("bad_numbers");
  EXPECT_EQ(bad->GetFixedWidth(), 0);
  EXPECT_EQ(bad->GetFixedHeight(), 0);
  EXPECT_EQ(bad->GetTextColor(), 0u);
  const size_t traced = trace.Count("unknown attribute LabelUI.oddattribute");
  EXPECT_LE(traced, 1u);  // once per process, so an earlier build may have taken it
  auto again = Build();
  EXPECT_EQ(trace.Count("unknown attribute LabelUI.oddattribute"), traced);

  CDialogBuilder builder;
  EXPECT_EQ(builder.Create("malformed.xml"), nullptr);
  EXPECT_TRUE(trace.Contains("malformed.xml (line"));
  EXPECT_EQ(builder.Create("nowhere/absent.xml"), nullptr);
  EXPECT_EQ(builder.Create("XML_MISSING"), nullptr);
  EXPECT_TRUE(trace.Contains("nowhere.xml"));

  CControlUI* fromMarkup = builder.Create("<Button name='m' text='hi'/>");
  ASSERT_NE(fromMarkup, nullptr);
  EXPECT_EQ(fromMarkup->GetText(), "hi");
  delete fromMarkup;
}

// Colours of attributes and masks of image texts read hex digits one way.
TEST(AttributeValueTest, HexValuesAndColours) {
  struct Case {
    const char* text;
    bool parses;
    DWORD hex;     // as written
    DWORD colour;  // opaque unless an alpha was given
  };
  const Case cases[] = {
      {"#FF00FF", true, 0xFF00FF, 0xFFFF00FF},
      {"0x80102030", true, 0x80102030, 0x80102030},
      {"0Xab", true, 0xAB, 0xFF0000AB},
      {"ff0000", true, 0xFF0000, 0xFFFF0000},
      {"#00000000", true, 0, 0},
      {"#", false, 0, 0},
      {"0x", false, 0, 0},
      {"", false, 0, 0},
      {"#123456789", false, 0, 0},  // more than eight digits
      {"#zz", false, 0, 0},
      {" ff", false, 0, 0},
      {"-1", false, 0, 0},
      {"#0xff", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DWORD hex = 7, colour = 7;
    EXPECT_EQ(ParseUIHex(c.text, hex), c.parses);
    EXPECT_EQ(ParseUIColor(c.text, colour), c.parses);
    EXPECT_EQ(hex, c.parses ? c.hex : 7u);  // untouched when refused
    EXPECT_EQ(colour, c.parses ? c.colour : 7u);
  }
}

TEST(ContainerTest, OutOfRangeOperationsChangeNothing) {
  CVerticalLayoutUI* layout = new CVerticalLayoutUI;
  CPaintManagerUI manager;
  manager.AttachDialog(layout);
  auto* a = new CButtonUI;
  auto* b = new CButtonUI;
  EXPECT_TRUE(layout->Add(a));
  EXPECT_FALSE(layout->AddAt(b, 5));
  EXPECT_FALSE(layout->AddAt(b, -1));
  EXPECT_TRUE(layout->AddAt(b, 0));
  EXPECT_FALSE(layout->Add(b));  // already a child
  EXPECT_FALSE(layout->Add(layout));
  EXPECT_EQ(layout->GetItemAt(0), b);
  EXPECT_EQ(layout->GetItemAt(2), nullptr);
  EXPECT_FALSE(layout->RemoveAt(2));
  CButtonUI stranger;
  EXPECT_FALSE(layout->Remove(&stranger));
  EXPECT_TRUE(layout->SetItemIndex(b, 1));
  EXPECT_EQ(layout->GetItemAt(1), b);
  EXPECT_EQ(layout->GetCount(), 2);

  // Fixed and auto-filled sizes along a vertical layout with padding.
  layout->SetInset({5, 5, 5, 5});
  layout->SetChildPadding(10);
  a->SetFixedHeight(40);
  manager.SetClientSize({200, 300});
  EXPECT_EQ(a->GetPos(), (RECT{5, 5, 195, 45}));
  EXPECT_EQ(b->GetPos(), (RECT{5, 55, 195, 295}));
}

}  // namespace

namespace {

// A page whose control is unknown (a feature not built in) keeps its place,
// so later pages keep the positions the code selects them by.
TEST(DialogBuilderTabTest, UnknownPageKeepsItsPlaceInATabLayout) {
  testsupport::TraceCapture trace;
  DuiLib::CDialogBuilder builder;
  DuiLib::CControlUI* root = builder.Create(
      "<Window><TabLayout name=\"tabs\"><Button name=\"first\"/><NoSuchPanel/>"
      "<Button name=\"third\"/></TabLayout></Window>");
  ASSERT_NE(root, nullptr);
  auto* tabs = static_cast<DuiLib::CTabLayoutUI*>(root->GetInterface("TabLayout"));
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->GetCount(), 3);
  EXPECT_EQ(tabs->GetItemAt(2)->GetName(), "third");
  EXPECT_TRUE(tabs->GetItemAt(1)->GetName().IsEmpty());
  EXPECT_TRUE(trace.Contains("unknown tag <NoSuchPanel>"));
  delete root;
}

}  // namespace

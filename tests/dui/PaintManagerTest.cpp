#include "dui/core/CPaintManagerUI.h"

#include <gtest/gtest.h>

#include <thread>

#include "dui/control/CEditUI.h"
#include "dui/control/CListUI.h"
#include "dui/layout/CVerticalLayoutUI.h"
#include "dui/window/CNotifyPump.h"
#include "platform/message/MessageLoop.h"
#include "tests/dui/DuiTestSupport.h"

namespace {

using namespace DuiLib;
using duitest::Notification;

TEST(PaintManagerTest, SettingsAsNumbers) {
  CPaintManagerUI a, b;
  CPaintManagerUI::SetAllDPI(144);
  EXPECT_EQ(a.GetDPIObj()->GetScale(), 150);
  EXPECT_EQ(b.GetDPIObj()->Scale(100), 150);
  b.SetDPI(120);
  EXPECT_EQ(b.GetDPIObj()->GetScale(), 125);
  EXPECT_EQ(b.GetDPIObj()->Scale(-7), -9);
  CPaintManagerUI::SetAllDPI(96);
  EXPECT_EQ(a.GetDPIObj()->Scale(33), 33);

  const CDuiString instance = CPaintManagerUI::GetInstancePath();
  EXPECT_EQ(instance.Right(1), "/");
  EXPECT_EQ(instance.Left(1), "/");
  const CDuiString saved = CPaintManagerUI::GetResourcePath();
  CPaintManagerUI::SetResourcePath("skin\\default");
  EXPECT_EQ(CPaintManagerUI::GetResourcePath(), "skin/default/");
  CPaintManagerUI::SetResourcePath(saved);
  CPaintManagerUI::SetResourceType(UILIB_FILE);
  EXPECT_EQ(CPaintManagerUI::GetResourceType(), UILIB_FILE);

  // Window fonts over shared ones; removing the shared ones leaves the window's.
  a.AddFont(3, "Noto Sans", 14, true, false, false, true);
  b.AddFont(3, "Noto Sans CJK SC", 12, false, false, false);
  EXPECT_EQ(a.GetFontInfo(3)->iSize, 14);
  EXPECT_EQ(b.GetFontInfo(3)->sFontName, "Noto Sans CJK SC");
  a.SetDefaultFont("Noto Sans", 11, false, false, false, true);
  a.RemoveAllFonts(true);
  EXPECT_EQ(a.GetFontInfo(3)->iSize, 11);  // the default stands in
  EXPECT_EQ(b.GetFontInfo(3)->iSize, 12);
}

TEST(PaintManagerTest, MessageFiltersSeeMessagesFirst) {
  struct Filter : IMessageFilterUI {
    LRESULT MessageHandler(UINT uMsg, WPARAM, LPARAM, bool& bHandled) override {
      seen.push_back(uMsg);
      bHandled = uMsg == 0x401;
      return bHandled ? 7 : 0;
    }
    std::vector<UINT> seen;
  } first, second;
  CPaintManagerUI manager;
  EXPECT_TRUE(manager.AddMessageFilter(&first));
  EXPECT_FALSE(manager.AddMessageFilter(&first));
  manager.AddMessageFilter(&second);
  LRESULT result = 0;
  EXPECT_FALSE(manager.PreMessageHandler(0x400, 0, 0, result));
  EXPECT_TRUE(manager.PreMessageHandler(0x401, 0, 0, result));
  EXPECT_EQ(result, 7);
  EXPECT_EQ(first.seen, (std::vector<UINT>{0x400, 0x401}));
  EXPECT_EQ(second.seen, (std::vector<UINT>{0x400}));
}

class Page : public CNotifyPump {
 public:
  Page() {
    AddNotifyHandler("click", "btn_page0", [this](TNotifyUI&) { handled.push_back("page click"); });
  }
  std::vector<std::string> handled;
};

TEST(PaintManagerTest, NotifyPumpRoutesByTypeNameAndVirtualWindow) {
  duitest::BuiltTree tree("controls.xml");
  Page page;
  CNotifyPump window;
  std::vector<std::string> handled;
  window.AddNotifyHandler("click", "btn", [&](TNotifyUI&) { handled.push_back("btn"); });
  window.AddNotifyHandler("click", [&](TNotifyUI&) { handled.push_back("any click"); });
  window.AddNotifyHandler("itemactivate", [&](TNotifyUI&) { handled.push_back("activate"); });
  EXPECT_TRUE(window.AddVirtualWnd("mainpage", &page));
  EXPECT_FALSE(window.AddVirtualWnd("mainpage", &page));
  tree.Find("page0")->SetVirtualWnd("mainpage");
  tree.recorder.hook = [&](TNotifyUI& msg) { window.NotifyPump(msg); };

  tree.Click("btn");
  tree.Click("opt_c");
  tree.Click("btn_page0");
  EXPECT_EQ(handled, (std::vector<std::string>{"btn", "any click"}));
  EXPECT_EQ(page.handled, (std::vector<std::string>{"page click"}));
  EXPECT_TRUE(window.RemoveVirtualWnd("mainpage"));
}

TEST(PaintManagerTest, NotificationsCarryThePointAndContextMenus) {
  duitest::BuiltTree tree("controls.xml");
  CControlUI* label = tree.Find("label");
  label->SetContextMenuUsed(true);
  const POINT at = duitest::Center(label);
  DuiLib::TNotifyUI seen;
  tree.recorder.hook = [&](TNotifyUI& msg) { seen = msg; };
  tree.manager.InjectRButtonDown(at);
  tree.manager.InjectRButtonUp(at);
  EXPECT_EQ(tree.recorder.got, (std::vector<Notification>{{"menu", "label"}}));
  EXPECT_EQ(seen.ptMouse.x, at.x);
  EXPECT_EQ(seen.ptMouse.y, at.y);
}

TEST(PaintManagerTest, FloatingChildrenAndTextRows) {
  auto* layout = new CVerticalLayoutUI;
  CPaintManagerUI manager;
  manager.AttachDialog(layout);
  auto* floating = new CControlUI;
  floating->SetAttribute("float", "true");
  floating->SetAttribute("POS", "10,20,60,45");  // attribute names ignore case
  auto* filler = new CControlUI;
  layout->Add(floating);
  layout->Add(filler);
  manager.SetClientSize({200, 100});
  EXPECT_EQ(floating->GetPos(), (RECT{10, 20, 60, 45}));
  EXPECT_EQ(filler->GetPos(), (RECT{0, 0, 200, 100}));

  // A row centres its children across when asked with DT_VCENTER.
  auto* row0 = new CListContainerElementUI;
  row0->SetChildVAlign(DT_VCENTER);
  row0->SetFixedHeight(30);
  auto* label = new CControlUI;
  label->SetFixedHeight(10);
  row0->Add(label);
  layout->Add(row0);
  manager.SetClientSize({200, 100});
  EXPECT_EQ(label->GetPos().top - row0->GetPos().top, 10);

  CListTextElementUI row;
  row.SetText(2, "third");
  row.SetText(0, "first");
  EXPECT_EQ(row.GetText(0), "first");
  EXPECT_EQ(row.GetText(1), "");
  EXPECT_EQ(row.GetText(2), "third");
  EXPECT_EQ(row.GetText(3), "");
  EXPECT_EQ(row.GetText(), "first");
}

TEST(PaintManagerTest, RichEditTakesNewLines) {
  auto* layout = new CVerticalLayoutUI;
  CPaintManagerUI manager;
  manager.AttachDialog(layout);
  auto* edit = new CRichEditUI;
  edit->SetTipValue("type here");
  layout->Add(edit);
  manager.SetClientSize({200, 100});
  duitest::NotifyRecorder recorder;
  manager.AddNotifier(&recorder);
  manager.InjectClick(edit);
  manager.InjectText("a");
  manager.InjectKeyDown(UIKEY_RETURN);
  manager.InjectText("b");
  EXPECT_EQ(edit->GetText(), "a\nb");
  EXPECT_EQ(edit->GetTipValue(), "type here");
  EXPECT_TRUE(recorder.Of({"return"}).empty());
}

// A handler runs a nested loop (a modal dialog) while its sender is removed;
// the sender stays whole until the outermost delivery ends.
TEST(PaintManagerTest, HandlerWithNestedLoopOutlivesRemovalOfItsSender) {
  duitest::BuiltTree tree("controls.xml");
  auto* options = static_cast<CContainerUI*>(tree.Find("options")->GetInterface("Container"));
  bool removedInLoop = false;
  tree.recorder.hook = [&](TNotifyUI& msg) {
    if (msg.sType != "click") return;
    CControlUI* sender = msg.pSender;
    tree.manager.SendNotify(sender, "dbclick", 0, 0, true);  // queued behind the loop's work
    DuiLib::CurrentUIScheduler().Post([&] { removedInLoop = options->Remove(sender); });
    platform::ProcessPendingMessages();  // the nested loop
    EXPECT_EQ(sender->GetName(), "btn");
  };
  tree.Click("btn");
  EXPECT_TRUE(removedInLoop);
  EXPECT_EQ(tree.Find("btn"), nullptr);
}

// A worker asks for a notification: it is carried to the UI thread.
TEST(PaintManagerTest, NotificationsFromWorkersAreDeliveredOnTheUiThread) {
  duitest::BuiltTree tree("controls.xml");
  CControlUI* btn = tree.Find("btn");
  const std::thread::id ui = std::this_thread::get_id();
  std::vector<std::thread::id> threads;
  tree.recorder.hook = [&](TNotifyUI&) { threads.push_back(std::this_thread::get_id()); };
  std::thread worker([&] {
    for (int i = 0; i < 20; ++i) tree.manager.SendNotify(btn, "timer", i);
  });
  worker.join();
  EXPECT_TRUE(tree.recorder.got.empty());
  platform::ProcessPendingMessages();
  ASSERT_EQ(tree.recorder.got.size(), 20u);
  EXPECT_EQ(tree.recorder.got[19], (Notification{"timer", "btn", 19, 0}));
  for (const auto& id : threads) EXPECT_EQ(id, ui);
}

}  // namespace

#include <gmock/gmock.h>

#include "AppTestSupport.h"
#include "app/CMsgWnd.h"
#include "dui/core/CControlUI.h"
#include "platform/message/MessageQueue.h"
#include "tests/support/TraceCapture.h"

using namespace apptest;
using DuiLib::CDuiString;

namespace {

// Runs `step` on the UI thread once the box's modal loop is running.
class InLoop {
 public:
  explicit InLoop(std::function<void()> step) : step_(std::move(step)) {
    platform::WindowDescription description;
    description.className = "TestStep";
    hwnd_ = platform::CreateWindowHandle(description, [this](HWND, UINT msg, WPARAM, LPARAM) {
      if (msg == WM_USER) step_();
      return LRESULT{0};
    });
    ::PostMessage(hwnd_, WM_USER, 0, 0);
  }
  ~InLoop() { ::DestroyWindow(hwnd_); }

 private:
  std::function<void()> step_;
  HWND hwnd_ = nullptr;
};

class MessageBoxTest : public testing::Test {
 protected:
  void SetUp() override {
    LoadProgramSkin();
    DuiLib::CResourceManager::GetInstance()->LoadLanguage("lan_en.xml");
  }
  void TearDown() override { DuiLib::CPaintManagerUI::SetAllDPI(96); }

  testsupport::TraceCapture trace;
};

TEST_F(MessageBoxTest, ButtonModes) {
  CMsgWnd* box = CreateMessageBox(nullptr, nullptr, "message_text_22", 96, true, 0);
  ASSERT_NE(box, nullptr);
  auto& pm = box->GetPaintManager();
  EXPECT_FALSE(pm.FindControl("cancel_btn")->IsVisible());
  EXPECT_TRUE(pm.FindControl("confirm_btn")->IsVisible());
  box->SetButtons(2);  // changes nothing
  EXPECT_FALSE(pm.FindControl("cancel_btn")->IsVisible());
  box->SetButtons(1);
  EXPECT_TRUE(pm.FindControl("cancel_btn")->IsVisible());
  EXPECT_TRUE(pm.FindControl("confirm_btn")->IsVisible());
  EXPECT_EQ(pm.FindControl("MessageText")->GetText().str(),
            "Restore the default settings of this profile?");
  box->Close(0);
  platform::ProcessPendingMessages();  // the box frees itself
}

TEST_F(MessageBoxTest, AnswerOfEachWayToClose) {
  struct Row {
    const char* name;
    std::function<void(CMsgWnd*)> close;
    UINT result;
  };
  auto click = [](const char* control) {
    return [control](CMsgWnd* box) {
      box->GetPaintManager().InjectClick(box->GetPaintManager().FindControl(control));
    };
  };
  const Row rows[] = {
      {"confirm", click("confirm_btn"), 1},
      {"cancel", click("cancel_btn"), 0},
      {"close button", click("closebtn"), 0},
      {"window manager close", [](CMsgWnd* box) { box->PostMessage(WM_CLOSE); }, 0},
      {"system close command", [](CMsgWnd* box) { box->SendMessage(WM_SYSCOMMAND, SC_CLOSE); }, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CMsgWnd* box = CreateMessageBox(nullptr, nullptr, "plain words", 96, false, 1);
    ASSERT_NE(box, nullptr);
    InLoop step([&] { row.close(box); });
    EXPECT_EQ(box->ShowModal(), row.result);
  }
}

TEST_F(MessageBoxTest, DpiIsCheckedAndAppliedToTheBoxOnly) {
  CMsgWnd* other = CreateMessageBox(nullptr, nullptr, "other", 96, false, 0);
  CMsgWnd* box = CreateMessageBox(nullptr, nullptr, "box", 96, false, 0);
  ASSERT_TRUE(other && box);
  other->GetPaintManager().SetDPI(120);
  box->SetDPI(96);  // equal to the stored value: nothing at all
  EXPECT_EQ(other->GetPaintManager().GetDPIObj()->GetDPI(), 120);

  box->SetDPI(100);
  EXPECT_TRUE(trace.Contains("MSG_WND DPI SET ERROR"));
  EXPECT_EQ(box->GetDPI(), 96);

  box->SetDPI(144);
  EXPECT_EQ(box->GetDPI(), 144);
  EXPECT_EQ(box->GetPaintManager().GetDPIObj()->GetDPI(), 144);
  EXPECT_EQ(other->GetPaintManager().GetDPIObj()->GetDPI(), 120);  // another window keeps its scale
  box->Close(0);
  other->Close(0);
  platform::ProcessPendingMessages();
}

TEST_F(MessageBoxTest, EmptyTextAndTitleKeepTheSkinsAndNoParentMeansTheMainWindow) {
  platform::WindowDescription description;
  description.className = "MainStandIn";
  HWND main = platform::CreateWindowHandle(description,
                                           [](HWND, UINT, WPARAM, LPARAM) { return LRESULT{0}; });
  platform::SetMainWindow(main);
  const CDuiString empty;
  CMsgWnd* box = CreateMessageBox(nullptr, &empty, "", 96, false, 0);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(platform::GetWindowOwner(box->GetHWND()), main);
  auto& pm = box->GetPaintManager();
  EXPECT_EQ(pm.FindControl("MessageTitle")->GetText(),
            DuiLib::CResourceManager::GetInstance()->GetText("msg_title_text"));
  EXPECT_EQ(pm.FindControl("MessageText")->GetText(),
            DuiLib::CResourceManager::GetInstance()->GetText("msg_default_text"));
  box->Close(0);
  platform::ProcessPendingMessages();
  platform::SetMainWindow(nullptr);
  ::DestroyWindow(main);
}

}  // namespace

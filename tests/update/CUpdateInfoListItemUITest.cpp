#include "update/CUpdateInfoListItemUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dui/control/CLabelUI.h"
#include "dui/control/CListUI.h"
#include "dui/control/COptionUI.h"
#include "dui/core/CControlFactory.h"
#include "dui/core/CDialogBuilder.h"
#include "dui/core/CPaintManagerUI.h"

namespace {

using namespace DuiLib;

std::string SkinFolder() {
  const char* root = std::getenv("TQ580_SOURCE_DIR");
  return std::string(root ? root : ".") + "/skin/";
}

class Recorder : public INotifyUI {
 public:
  void Notify(TNotifyUI& msg) override {
    if (msg.sType == "setfocus" || msg.sType == "killfocus") return;
    got.push_back(msg.sType.str() + "(" + (msg.pSender ? msg.pSender->GetName().str() : "") + ")");
  }
  std::vector<std::string> got;
};

// The row built from the skin's template into a list, as the settings window does.
class UpdateRowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CControlFactory::GetInstance()->RegistControl("CUpdateInfoListItemUI",
                                                  CreateUpdateInfoListItemUI);
    CPaintManagerUI::SetResourcePath(SkinFolder().c_str());
    CDialogBuilder builder;
    root_ = builder.Create(CDuiString("<Window><VerticalLayout><List name=\"list\" "
                                      "itemlinecolor=\"#FF2A2E36\"/></VerticalLayout></Window>"),
                           nullptr, nullptr, &manager_);
    ASSERT_NE(root_, nullptr);
    manager_.AttachDialog(root_);
    manager_.AddNotifier(&recorder_);
    CDialogBuilder rowBuilder;
    row_ = dynamic_cast<CUpdateInfoListItemUI*>(rowBuilder.Create(
        "XML/CustomControlXML/device_Update_list_item.xml", nullptr, nullptr, &manager_));
    ASSERT_NE(row_, nullptr);
    static_cast<CListUI*>(manager_.FindControl("list"))->Add(row_);
    manager_.SetClientSize({630, 400});
    manager_.UpdateLayout();
  }
  CControlUI* Child(const char* name) { return row_->FindSubControl(name); }
  CCheckBoxUI* Check() { return dynamic_cast<CCheckBoxUI*>(Child("check_name_select")); }

  CPaintManagerUI manager_;
  Recorder recorder_;
  CControlUI* root_ = nullptr;
  CUpdateInfoListItemUI* row_ = nullptr;
};

TEST_F(UpdateRowTest, StatesTable) {
  struct Case {
    int state;
    const char* text;  // "" when the state changes nothing
    bool busy;
    bool done;
    bool enabled;
    DWORD colour;
    DWORD disabledColour;
  };
  const Case cases[] = {
      {1, "NeedUpdateText", false, false, true, 0xFF0099FF, 0xFF0078C8},
      {0, "LessUpdateText", false, false, false, 0xFFFFFFFF, 0xFF666666},
      {2, "NeedUpdateText", false, false, true, 0xFF0099FF, 0xFF0078C8},
      {3, "DownloadWaitText", false, false, false, 0xFF0099FF, 0xFF0078C8},
      {4, "DownloadIngText", true, false, false, 0xFF0099FF, 0xFF0078C8},
      {5, "DownloadOkText", false, true, false, 0xFF0099FF, 0xFF0078C8},
      {6, "UpdateIngText", true, false, false, 0xFF0099FF, 0xFF0078C8},
      {7, "UpdateOkText", false, false, false, 0xFFFFFFFF, 0xFF666666},
      {8, "UpdateFailText", false, false, true, 0xFF0099FF, 0xFF0078C8},
      {9, "UpdateNoInfoText", false, false, false, 0xFFFFFFFF, 0xFF666666},
  };
  EXPECT_STREQ(row_->GetClass(), "UpdateInfoListItemUI");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    row_->SetProgress(55);
    row_->SetState(c.state);
    EXPECT_EQ(row_->GetState(), c.state);
    EXPECT_EQ(Child("update_status_text")->GetText().str(), c.text);
    EXPECT_EQ(Child("update_status_ing")->IsVisible(), c.busy);
    EXPECT_EQ(Child("update_progress_value")->IsVisible(), c.busy);
    EXPECT_EQ(Child("update_status_ok")->IsVisible(), c.done);
    EXPECT_EQ(Check()->IsEnabled(), c.enabled);
    EXPECT_EQ(Check()->GetTextColor(), c.colour);
    EXPECT_EQ(Check()->GetSelectedTextColor(), c.colour);
    EXPECT_EQ(Check()->GetDisabledTextColor(), c.disabledColour);
    EXPECT_EQ(row_->GetProgress(), 0);  // every change resets the percentage
    EXPECT_EQ(Child("update_progress_value")->GetText().str(), "0%");
  }
  // Out of the table: stored, nothing else changes.
  row_->SetProgress(12);
  row_->SetState(10);
  EXPECT_EQ(row_->GetState(), 10);
  EXPECT_EQ(Child("update_status_text")->GetText().str(), "UpdateNoInfoText");
  EXPECT_EQ(row_->GetProgress(), 12);
}

TEST_F(UpdateRowTest, ProgressAndTheSameStateTwice) {
  row_->SetState(4);
  row_->SetProgress(37);
  EXPECT_EQ(Child("update_progress_value")->GetText().str(), "37%");
  row_->SetState(4);  // the same state: nothing, the percentage too
  EXPECT_EQ(row_->GetProgress(), 37);
  row_->SetState(5);
  EXPECT_FALSE(Child("update_status_ing")->IsVisible());
  EXPECT_FALSE(Child("update_progress_value")->IsVisible());
  EXPECT_TRUE(Child("update_status_ok")->IsVisible());
  EXPECT_EQ(row_->GetProgress(), 0);
}

TEST_F(UpdateRowTest, TextsAndTheCheckBox) {
  row_->SetName("Mouse");
  row_->SetOldVersion("V0102");
  row_->SetNewVersion("V0103");
  EXPECT_EQ(Check()->GetText().str(), "Mouse");
  EXPECT_EQ(Child("OldRev")->GetText().str(), "V0102");
  EXPECT_TRUE(Child("updateRev")->IsVisible());
  EXPECT_EQ(row_->GetNewVersion().str(), "V0103");
  row_->SetNewVersion("");
  EXPECT_FALSE(Child("updateRev")->IsVisible());

  row_->SetCheckEnabled(true);
  recorder_.got.clear();
  row_->SetChecked(true);
  EXPECT_TRUE(row_->IsChecked());
  EXPECT_EQ(recorder_.got, std::vector<std::string>{"selectchanged(check_name_select)"});
  EXPECT_TRUE(row_->Activate());
  EXPECT_EQ(recorder_.got.back(), "itemactivate()");
}

TEST(UpdateRowWithoutChildren, OperationsDoNothing) {
  CUpdateInfoListItemUI row;
  row.SetState(4);
  row.SetName("x");
  row.SetNewVersion("V1");
  row.SetProgress(3);
  row.SetChecked(true);
  EXPECT_EQ(row.GetState(), 4);
  EXPECT_FALSE(row.IsChecked());
  EXPECT_EQ(row.GetNewVersion().str(), "");
}

}  // namespace

// The recoil page actions on an offscreen main window with the simulated
// devices, driven through the skin engine (clicks, typing, focus): the gun
// files the editor writes and the image the mouse receives.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "LightPageSupport.h"
#include "device/mouse/CQuillmarMouseDevice.h"
#include "dui/control/CEditUI.h"
#include "dui/control/COptionUI.h"
#include "dui/core/CResourceManager.h"
#include "panels/CShootControlUI.h"
#include "platform/desktop/FileDialog.h"
#include "sim/SimKeyDevice.h"
#include "storage/JsonReader.h"
#include "storage/ShellServices.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"

using namespace apptest;
using DuiLib::CControlUI;
using testsupport::ReadFileText;
using testsupport::WriteFileText;

namespace {

class ShootActionsTest : public LightPageTest {
 protected:
  void SetUp() override {
    LightPageTest::SetUp();
    if (HasFatalFailure()) return;
    Select(DEVKIND_MOUSE);
    mouse = dynamic_cast<CQuillmarMouseDevice*>(Page(DEVKIND_MOUSE));
    ASSERT_NE(mouse, nullptr);
    panel = dynamic_cast<CShootControlUI*>(mouse->GetShootPanel());
    ASSERT_NE(panel, nullptr);
    folder = mouse->GetUserDataFolder().str();
    // The recoil tab of the mouse page, chosen as a user does.
    Pm().InjectClick(Find("mouse_device_seting_option_2"));
    ASSERT_TRUE(Find("bullet_y_eidt")->IsVisible());
    SetMessageBoxHook(
        [this](HWND, const DuiLib::CDuiString*, const DuiLib::CDuiString& text, int, bool, int) {
          boxes.push_back(text.str());
          return UINT{1};
        });
  }
  void TearDown() override {
    SetMessageBoxHook({});
    platform::SetOpenFileDialog({});
    platform::SetSaveFileDialog({});
    LightPageTest::TearDown();
  }

  DuiLib::CPaintManagerUI& Pm() { return window->GetPaintManager(); }
  CControlUI* Find(const std::string& name) {
    return Pm().FindSubControlByName(Page(DEVKIND_MOUSE), name.c_str());
  }
  void ClickOn(const std::string& name) { Pm().InjectClick(Find(name)); }
  // Replaces an edit's text by typing, as a user does.
  void Type(const std::string& edit, const std::string& text) {
    ClickOn(edit);
    for (int i = 0; i < 8; ++i) Pm().InjectKeyDown(DuiLib::UIKEY_BACK);
    for (int i = 0; i < 8; ++i) Pm().InjectKeyDown(DuiLib::UIKEY_DELETE);
    for (char c : text) Pm().InjectChar(static_cast<char32_t>(c));
  }
  std::string Text(const std::string& name) { return Find(name)->GetText().str(); }
  static std::string Language(const char* id) {
    return DuiLib::CResourceManager::GetInstance()->GetText(id).str();
  }
  bool Checked(const std::string& name) {
    auto* option = dynamic_cast<DuiLib::COptionUI*>(Find(name));
    return option != nullptr && option->IsSelected();
  }
  std::string Shown() {
    return Text("bullet_x_eidt") + "," + Text("bullet_y_eidt") + "," + Text("bullet_delay_eidt");
  }
  std::string GunPath(int gun) { return folder + "ShootData_" + std::to_string(gun) + ".Shoot"; }
  Json::Value Events(int gun) {
    return ParseJsonText(ReadFileText(GunPath(gun))).value_or(Json::Value())["Events"];
  }
  sim::SimKeyDevice* MouseSim() { return dynamic_cast<sim::SimKeyDevice*>(Sim(DEVKIND_MOUSE)); }

  CQuillmarMouseDevice* mouse = nullptr;
  CShootControlUI* panel = nullptr;
  std::string folder;
  std::vector<std::string> boxes;
};

TEST_F(ShootActionsTest, ThePageStartsOnGunZeroBulletZeroWithTheFactoryFiles) {
  EXPECT_EQ(panel->GetCurrentGun(), 0);
  EXPECT_EQ(panel->GetCurrentBullet(), 0);
  EXPECT_EQ(Text("bullet_select_index"), "1");
  const std::string factory = mouse->GetDefaultDataFolder().str();
  for (int gun = 0; gun < 4; ++gun) {
    EXPECT_EQ(ReadFileText(GunPath(gun)),
              ReadFileText(factory + "ShootData_" + std::to_string(gun) + ".Shoot"));
    EXPECT_EQ(Events(gun).size(), 180u) << gun;
  }
}

TEST_F(ShootActionsTest, BulletZeroTypedAndCheckedIsSavedAsItsSixEvents) {
  ClickOn("shoot_gun_op_1");
  ClickOn("bullet_op_0");
  Type("bullet_x_eidt", "3");
  Type("bullet_y_eidt", "12");
  Type("bullet_delay_eidt", "90");
  if (!Checked("bullet_x_check")) ClickOn("bullet_x_check");
  if (!Checked("bullet_y_check")) ClickOn("bullet_y_check");
  EXPECT_EQ(Text("bullet_x_check"), Language("mouse_move_to_left_text"));
  EXPECT_EQ(Text("bullet_y_check"), Language("mouse_move_to_up_text"));
  ClickOn("bullet_x_eidt");  // a direction reaches the file with the next focus loss
  ClickOn("bullet_op_3");
  const Json::Value events = Events(1);
  std::string got;
  for (int i = 0; i < 6; ++i) {
    const Json::Value& e = events[i];
    got += e["Action"].asString() + " " + std::to_string(e["Button"].asInt()) + " " +
           std::to_string(e["Delay"].asInt()) + " " + std::to_string(e["Type"].asInt()) + ";";
    EXPECT_TRUE(e["Button"].isInt() && e["Delay"].isInt() && e["Type"].isInt()) << i;
  }
  EXPECT_EQ(got, "down 1 10 1;up 1 0 1;down 3 5 4;down 12 90 5;down 0 0 4;down 0 0 5;");
  EXPECT_EQ(events.size(), 180u);
  EXPECT_EQ(ReadFileText(GunPath(0)),
            ReadFileText(mouse->GetDefaultDataFolder().str() + "ShootData_0.Shoot"));
}

TEST_F(ShootActionsTest, StepsStopAtTheEndsAndAGunKeepsTheBulletShown) {
  ClickOn("bullet_selected_prev");
  EXPECT_EQ(panel->GetCurrentBullet(), 0);
  ClickOn("bullet_op_29");
  ClickOn("bullet_selected_next");
  EXPECT_EQ(panel->GetCurrentBullet(), 29);
  EXPECT_EQ(Text("bullet_select_index"), "30");
  ClickOn("bullet_op_7");
  WriteFileText(GunPath(3), R"({"Events": [)" + std::string(42, ' ') + R"(
    {},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},
    {},{},{},{},{},{},{},{},{},{},{},{},{},{},
    {"Action": "down", "Button": 4}, {"Action": "up", "Button": 9, "Delay": "66"}]})");
  ClickOn("shoot_gun_op_3");
  EXPECT_EQ(panel->GetCurrentGun(), 3);
  EXPECT_EQ(panel->GetCurrentBullet(), 7);
  EXPECT_EQ(Shown(), "4,9,66");
  EXPECT_TRUE(Checked("bullet_x_check"));
  EXPECT_FALSE(Checked("bullet_y_check"));
}

TEST_F(ShootActionsTest, ImportAndExportGoThroughTheDialogsAndTouchOnlyTheCurrentGun) {
  testsupport::TempFolder outside;
  outside.WriteFile("in.shoot",
                    R"({"Events": [{}, {}, {"Button": 8}, {"Button": 2, "Delay": 44}]})");
  outside.WriteFile("bad.shoot", "\x89PNG\r\n");
  ClickOn("shoot_gun_op_2");
  ClickOn("bullet_op_0");
  std::string filterSeen;
  std::string answer = outside.str() + "in.shoot";
  platform::SetOpenFileDialog([&](const platform::OpenFileRequest& request) {
    filterSeen = request.filters.at(0).description + "|" + request.filters.at(0).patterns.at(0);
    return std::optional<std::string>(answer);
  });
  const std::string before[] = {ReadFileText(GunPath(0)), ReadFileText(GunPath(1)),
                                ReadFileText(GunPath(3))};
  ClickOn("shootdate_import_btn");
  EXPECT_EQ(filterSeen, "Shoot Files(*.shoot)|*.shoot");
  EXPECT_EQ(ReadFileText(GunPath(2)), outside.ReadFile("in.shoot"));
  EXPECT_EQ(Shown(), "8,2,44");
  EXPECT_EQ(ReadFileText(GunPath(0)) + ReadFileText(GunPath(1)) + ReadFileText(GunPath(3)),
            before[0] + before[1] + before[2]);
  answer = outside.str() + "bad.shoot";
  ClickOn("shootdate_import_btn");
  EXPECT_EQ(ReadFileText(GunPath(2)), outside.ReadFile("in.shoot"));
  EXPECT_TRUE(trace.Contains("bad.shoot is no recoil file"));

  platform::SetSaveFileDialog([&](const platform::SaveFileRequest& request) {
    EXPECT_EQ(request.filters.at(0).description, "Shoot Files(*.shoot)");
    return std::optional<std::string>(outside.str() + "out.shoot");
  });
  ClickOn("shootdate_export_btn");
  EXPECT_EQ(outside.ReadFile("out.shoot"), outside.ReadFile("in.shoot"));
  // Reset brings the factory copy back without asking.
  ClickOn("shootdate_reset_btn");
  EXPECT_EQ(ReadFileText(GunPath(2)),
            ReadFileText(mouse->GetDefaultDataFolder().str() + "ShootData_2.Shoot"));
}

TEST_F(ShootActionsTest, WithAKeyboardSelectedNothingChanges) {
  const std::string before[] = {ReadFileText(GunPath(0)), ReadFileText(GunPath(1)),
                                ReadFileText(GunPath(2)), ReadFileText(GunPath(3))};
  Type("bullet_y_eidt", "55");
  Select(DEVKIND_KEYBOARD);
  WriteFileText(folder + "in.shoot", "{}");
  platform::SetOpenFileDialog([&](const platform::OpenFileRequest&) {
    ADD_FAILURE() << "dialog opened";
    return std::optional<std::string>(folder + "in.shoot");
  });
  // The mouse page's controls, as the dispatch would see them.
  for (const char* name : {"shoot_gun_op_3", "bullet_op_5"}) {
    DuiLib::TNotifyUI msg;
    msg.sType = DuiLib::DUI_MSGTYPE_SELECTCHANGED;
    msg.pSender = Find(name);
    window->Notify(msg);
  }
  for (const char* name : {"bullet_y_eidt"}) {
    DuiLib::TNotifyUI msg;
    msg.sType = DuiLib::DUI_MSGTYPE_KILLFOCUS;
    msg.pSender = Find(name);
    window->Notify(msg);
  }
  MouseSim()->ClearRequests();
  for (const char* name : {"shootdate_import_btn", "shootdate_reset_btn", "shootdate_save_btn",
                           "bullet_selected_next"})
    Pm().SendNotify(Find(name), DuiLib::DUI_MSGTYPE_CLICK);
  EXPECT_EQ(panel->GetCurrentGun(), 0);
  EXPECT_EQ(panel->GetCurrentBullet(), 0);
  EXPECT_EQ(ReadFileText(GunPath(0)) + ReadFileText(GunPath(1)) + ReadFileText(GunPath(2)) +
                ReadFileText(GunPath(3)),
            before[0] + before[1] + before[2] + before[3]);
  EXPECT_TRUE(MouseSim()->Requests().empty());
}

TEST_F(ShootActionsTest, TheDownloadClickSavesTheTypedValueFirst) {
  MouseSim()->ClearRequests();
  Type("bullet_y_eidt", "7");
  ClickOn("shootdate_save_btn");
  EXPECT_EQ(Events(0)[3]["Button"].asInt(), 7);
  const sim::SimKeyDevice::Image image = MouseSim()->ShootImage();
  ASSERT_TRUE(image.complete) << image.error;
  ASSERT_EQ(image.records.size(), 4u);
  ASSERT_EQ(image.records[0].size(), 180u);
  EXPECT_EQ(image.records[0][3].button, 7);
  EXPECT_EQ(image.records[0][3].type, 5);
}

// What cannot be done is told: a gun file that cannot be read is never sent
// as an empty pattern (the mouse keeps its own), an export that fails says so.
TEST_F(ShootActionsTest, AnUnreadableGunFileIsNotSentAndFailuresAreTold) {
  MouseSim()->ClearRequests();
  WriteFileText(GunPath(3), "{\"Events\": [");
  ClickOn("shootdate_save_btn");
  EXPECT_EQ(boxes, std::vector<std::string>{"message_text_shoot_unreadable"});
  EXPECT_FALSE(MouseSim()->ShootImage().complete);
  EXPECT_EQ(ReadFileText(GunPath(3)), "{\"Events\": [");

  boxes.clear();
  platform::SetSaveFileDialog([&](const platform::SaveFileRequest&) {
    return std::optional<std::string>(folder + "no such folder/out.shoot");
  });
  ClickOn("shootdate_export_btn");
  EXPECT_EQ(boxes, std::vector<std::string>{"message_text_shoot_export_failed"});
}

TEST_F(ShootActionsTest, ADirectionSwitchedIsWrittenToTheMouseAsShown) {
  for (const char* check : {"bullet_x_check", "bullet_y_check"}) {
    SCOPED_TRACE(check);
    const int event = check[7] == 'x' ? 2 : 3;  // the bullet's x and y moves
    const bool before = Checked(check);
    ClickOn(check);  // nothing else: no focus loss on an edit
    ASSERT_NE(Checked(check), before);
    ClickOn("shootdate_save_btn");
    EXPECT_EQ(Events(0)[event]["Action"].asString(), Checked(check) ? "down" : "up");
    const sim::SimKeyDevice::Image image = MouseSim()->ShootImage();
    ASSERT_TRUE(image.complete) << image.error;
    EXPECT_EQ(image.records[0][event].press, Checked(check));
  }
}

TEST_F(ShootActionsTest, ADownloadToAnUnpluggedMouseReturnsAndIsTraced) {
  Sim(DEVKIND_MOUSE)->Unplug();
  const auto start = std::chrono::steady_clock::now();
  ClickOn("shootdate_save_btn");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_TRUE(trace.Contains("recoil download: result"));
  EXPECT_FALSE(MouseSim()->ShootImage().complete);
}

TEST_F(ShootActionsTest, HidingToTheTraySavesTheEditBeingTyped) {
  window->ShowWindow(true, true);
  Type("bullet_delay_eidt", "123");
  Pm().InjectClick(Pm().FindControl("closebtn"));
  EXPECT_FALSE(window->IsWindowVisible());
  EXPECT_EQ(Events(0)[3]["Delay"].asInt(), 123);
}

}  // namespace

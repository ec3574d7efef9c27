// The recoil editor built from the program's layout over a private user
// folder and factory folder: selection clamps, loads and saves through the
// edits, restoring gun files at start, import and export, and skins that lack
// each child in turn.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "dui/control/CEditUI.h"
#include "dui/control/COptionUI.h"
#include "dui/layout/CTabLayoutUI.h"
#include "panels/CShootControlUI.h"
#include "panels/RegisterPanels.h"
#include "storage/JsonFileHelper.h"
#include "storage/JsonReader.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/support/ReadFaultScope.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TraceCapture.h"

using namespace DuiLib;

namespace {

std::string Layout() {
  std::ifstream in(controlstest::SkinFolder() + "XML/CustomControlXML/ShootControl.xml");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Without(std::string markup, const std::string& name) {
  const std::regex element("<[A-Za-z]+ name=\"" + name + "\"[^>]*/>");
  return std::regex_replace(markup, element, "");
}

// A gun file whose bullet b moves (x, y) with delay d, for the bullets given.
std::string GunFile(std::initializer_list<std::tuple<int, int, int, int>> bullets) {
  Json::Value events(Json::arrayValue);
  for (const auto& [b, x, y, d] : bullets) {
    Json::Value moveX;
    moveX["Action"] = x < 0 ? "down" : "up";
    moveX["Button"] = x < 0 ? -x : x;
    Json::Value moveY;
    moveY["Action"] = y < 0 ? "down" : "up";
    moveY["Button"] = y < 0 ? -y : y;
    moveY["Delay"] = d;
    events[b * 6 + 2] = moveX;
    events[b * 6 + 3] = moveY;
  }
  Json::Value root;
  root["Events"] = events;
  return root.toStyledString();
}

class ShootControlTest : public ::testing::Test {
 protected:
  explicit ShootControlTest(std::string markup = Layout())
      : page((RegisterPanelControls(), markup)) {
    panel = dynamic_cast<CShootControlUI*>(page.root);
    for (int gun = 0; gun < 4; ++gun)
      factory.WriteFile(Name(gun), GunFile({{0, gun, 10 + gun, 90}, {7, -7, 70 + gun, 77}}));
  }
  void Start(bool init = true) {
    panel->SetUserDataFolder(CDuiString(user.str()));
    panel->SetDefaultDataFolder(CDuiString(factory.str()));
    if (init) panel->Init();
  }
  static std::string Name(int gun) { return "ShootData_" + std::to_string(gun) + ".Shoot"; }
  CEditUI* Edit(const char* name) { return page.Find<CEditUI>(name); }
  COptionUI* Option(const std::string& name) { return page.Find<COptionUI>(name.c_str()); }
  std::string Text(const char* name) { return page.Find(name)->GetText().str(); }
  // What the editor shows: x, y, delay, the checks' texts.
  std::string Shown() {
    return Text("bullet_x_eidt") + "," + Text("bullet_y_eidt") + "," + Text("bullet_delay_eidt") +
           "," + Text("bullet_x_check") + "," + Text("bullet_y_check");
  }
  std::string SelectedBullets() {
    std::string selected;
    for (int b = 0; b < 30; ++b)
      if (Option("bullet_op_" + std::to_string(b))->IsSelected()) selected += std::to_string(b);
    return selected;
  }
  Json::Value Stored(int gun) {
    return ParseJsonText(user.ReadFile(Name(gun))).value_or(Json::Value());
  }

  testsupport::TempFolder user;
  testsupport::TempFolder factory;
  controlstest::Page page;
  CShootControlUI* panel = nullptr;
};

TEST_F(ShootControlTest, StartValuesAndInterface) {
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetCurrentGun(), 0);
  EXPECT_EQ(panel->GetCurrentBullet(), -1);
  EXPECT_EQ(panel->GetInterface(IShootPanel::kInterfaceName), static_cast<IShootPanel*>(panel));
  // Before the first selection there is no bullet to save.
  Start();
  user.WriteFile(Name(0), "{}");
  testsupport::TraceCapture trace;
  CShootControlUI fresh;
  fresh.SetUserDataFolder(CDuiString(user.str()));
  fresh.SaveCurrentBullet();
  panel->SaveBullet(4, 0);
  panel->LoadBullet(0, 30);
  EXPECT_EQ(user.ReadFile(Name(0)), "{}");
  EXPECT_TRUE(trace.Contains("gun 0, bullet -1: no such bullet"));
  EXPECT_TRUE(trace.Contains("gun 4, bullet 0"));
}

TEST_F(ShootControlTest, BulletSelectionClampsShowsItsNumberAndLoads) {
  Start();
  panel->SelectGun(0);
  struct Case {
    int asked, selected;
    const char* label;
  };
  const Case cases[] = {{35, 29, "30"}, {-4, 0, "1"}, {7, 7, "8"}, {29, 29, "30"}};
  for (const Case& c : cases) {
    panel->SelectBullet(c.asked);
    EXPECT_EQ(panel->GetCurrentBullet(), c.selected) << c.asked;
    EXPECT_EQ(SelectedBullets(), std::to_string(c.selected)) << c.asked;
    EXPECT_EQ(Text("bullet_select_index"), c.label) << c.asked;
  }
  panel->SelectNextBullet();
  EXPECT_EQ(panel->GetCurrentBullet(), 29);
  panel->SelectBullet(7);
  EXPECT_EQ(Shown(), "7,70,77,mouse_move_to_left_text,mouse_move_to_down_text");
  // Previous at 0 stays there and reloads what the file holds now.
  panel->SelectBullet(0);
  EXPECT_EQ(Shown(), "0,10,90,mouse_move_to_right_text,mouse_move_to_down_text");
  user.WriteFile(Name(0), GunFile({{0, -3, -12, 45}}));
  panel->SelectPreviousBullet();
  EXPECT_EQ(panel->GetCurrentBullet(), 0);
  EXPECT_EQ(Shown(), "3,12,45,mouse_move_to_left_text,mouse_move_to_up_text");
  EXPECT_TRUE(Option("bullet_x_check")->IsSelected());
  // A gun choice clamps, shows its picture and loads nothing.
  panel->SelectGun(9);
  EXPECT_EQ(panel->GetCurrentGun(), 3);
  EXPECT_TRUE(Option("shoot_gun_op_3")->IsSelected());
  EXPECT_FALSE(Option("shoot_gun_op_0")->IsSelected());
  EXPECT_EQ(page.Find<CTabLayoutUI>("shoot_image_display_switch")->GetCurSel(), 3);
  EXPECT_EQ(Shown(), "3,12,45,mouse_move_to_left_text,mouse_move_to_up_text");
  panel->LoadCurrentBullet();
  EXPECT_EQ(Shown(), "3,13,90,mouse_move_to_right_text,mouse_move_to_down_text");
  EXPECT_TRUE(page.recorder.got.empty()) << page.recorder.got.front();
}

TEST_F(ShootControlTest, TypedValuesAreSavedAsSignedIntegersThatSaturate) {
  Start();
  panel->SelectBullet(1);
  struct Case {
    const char* x;
    const char* y;
    const char* delay;
    int storedX, storedY, storedDelay;
  };
  const Case cases[] = {
      {"3", "12", "90", 3, 12, 90},
      {"99999999999", "-99999999999", "  +40ms", 2147483647, -2147483647 - 1, 40},
      {"", "abc", "-5", 0, 0, -5},
  };
  for (const Case& c : cases) {
    Edit("bullet_x_eidt")->SetText(c.x);
    Edit("bullet_y_eidt")->SetText(c.y);
    Edit("bullet_delay_eidt")->SetText(c.delay);
    Option("bullet_x_check")->Selected(true, false);
    panel->SaveCurrentBullet();
    const Json::Value events = Stored(0)["Events"];
    EXPECT_EQ(events[8]["Button"].asInt(), c.storedX) << c.x;
    EXPECT_EQ(events[8]["Action"].asString(), "down") << c.x;
    EXPECT_EQ(events[9]["Button"].asInt(), c.storedY) << c.y;
    EXPECT_EQ(events[9]["Action"].asString(), "up") << c.y;
    EXPECT_EQ(events[9]["Delay"].asInt(), c.storedDelay) << c.delay;
    EXPECT_TRUE(events[9]["Delay"].isInt()) << c.delay;
  }
  // The other bullets and gun files are untouched.
  EXPECT_EQ(Stored(0)["Events"][45]["Delay"].asInt(), 77);
  EXPECT_EQ(user.ReadFile(Name(1)), factory.ReadFile(Name(1)));
}

TEST_F(ShootControlTest, InitRestoresMissingAndDamagedFilesAndKeepsTheDamagedCopy) {
  user.WriteFile(Name(1), "{\"Events\": [");  // cut short
  user.WriteFile(Name(2), "[]");              // parses: left for the save to replace
  user.WriteFile(Name(3), "");
  testsupport::TraceCapture trace;
  Start();
  EXPECT_EQ(user.ReadFile(Name(0)), factory.ReadFile(Name(0)));
  EXPECT_EQ(user.ReadFile(Name(1)), factory.ReadFile(Name(1)));
  EXPECT_EQ(user.LastBadCopy(Name(1)), "{\"Events\": [");
  EXPECT_EQ(user.ReadFile(Name(2)), "[]");
  EXPECT_EQ(user.ReadFile(Name(3)), factory.ReadFile(Name(3)));
  EXPECT_TRUE(user.BadCopies(Name(0)).empty());
  EXPECT_TRUE(user.BadCopies(Name(3)).empty());
  EXPECT_TRUE(trace.Contains("not JSON"));
  // Gun 2 reads as zeros and its next save writes a new object (the old one kept).
  panel->SelectGun(2);
  panel->SelectBullet(0);
  EXPECT_EQ(Shown(), "0,0,0,mouse_move_to_right_text,mouse_move_to_down_text");
  panel->SaveCurrentBullet();
  EXPECT_EQ(Stored(2)["Events"].size(), 6u);
  EXPECT_EQ(user.LastBadCopy(Name(2)), "[]");
}

TEST_F(ShootControlTest, WithoutAFactoryCopyTheFileStaysAndReadsZeros) {
  std::filesystem::remove(factory / Name(0));
  user.WriteFile(Name(0), "not json");
  Start();
  EXPECT_EQ(user.ReadFile(Name(0)), "not json");  // kept aside, not replaced by nothing
  EXPECT_EQ(user.BadCopies(Name(0)).size(), 1u);
  panel->SelectBullet(3);
  EXPECT_EQ(Shown(), "0,0,0,mouse_move_to_right_text,mouse_move_to_down_text");
  panel->ResetCurrentGun();
  EXPECT_EQ(user.ReadFile(Name(0)), "not json");
}

TEST_F(ShootControlTest, ImportReplacesOnlyTheCurrentGunAndRefusesWhatItCannotRead) {
  Start();
  panel->SelectGun(2);
  panel->SelectBullet(7);
  const std::string before1 = user.ReadFile(Name(1));
  user.WriteFile("in.shoot", GunFile({{7, 5, -6, 33}}));
  panel->ImportGunFile(CDuiString(user.str() + "in.shoot"));
  EXPECT_EQ(user.ReadFile(Name(2)), user.ReadFile("in.shoot"));
  EXPECT_EQ(user.ReadFile(Name(1)), before1);
  EXPECT_EQ(Shown(), "5,6,33,mouse_move_to_right_text,mouse_move_to_up_text");

  const std::string kept = user.ReadFile(Name(2));
  user.WriteFile("garbage.shoot", std::string("\x00\x01\x02PK", 5));
  user.WriteFile("list.shoot", "[{\"Events\": []}]");
  testsupport::TraceCapture trace;
  for (const char* name : {"garbage.shoot", "list.shoot", "missing.shoot"}) {
    panel->ImportGunFile(CDuiString(user.str() + name));
    EXPECT_EQ(user.ReadFile(Name(2)), kept) << name;
  }
  EXPECT_EQ(trace.Count("left as it was"), 3u);
  panel->ImportGunFile(CDuiString());
  // Same file both ways: nothing changes.
  panel->ImportGunFile(CDuiString(user.str() + Name(2)));
  panel->ExportGunFile(CDuiString(user.str() + Name(2)));
  EXPECT_EQ(user.ReadFile(Name(2)), kept);
  panel->ExportGunFile(CDuiString(user.str() + "out.Shoot"));
  EXPECT_EQ(user.ReadFile("out.Shoot"), kept);
  // Reset brings the factory copy back and shows it.
  panel->ResetCurrentGun();
  EXPECT_EQ(user.ReadFile(Name(2)), factory.ReadFile(Name(2)));
  EXPECT_EQ(Shown(), "7,72,77,mouse_move_to_left_text,mouse_move_to_down_text");
}

TEST_F(ShootControlTest, AFileOfMoreBulletsThanTheEditorKeepsThemAll) {
  std::vector<std::tuple<int, int, int, int>> bullets;
  for (int b = 0; b < 200; ++b) bullets.emplace_back(b, b, 1000 + b, 2000 + b);
  Json::Value file = ParseJsonText(GunFile({})).value_or(Json::Value());
  for (const auto& [b, x, y, d] : bullets) {
    const Json::Value one = *ParseJsonText(GunFile({{b, x, y, d}}));
    for (int i = 0; i < 6; ++i) file["Events"][b * 6 + i] = one["Events"][b * 6 + i];
  }
  file["Name"] = "long spray";
  user.WriteFile(Name(0), file.toStyledString());
  Start();
  EXPECT_EQ(Stored(0), file);  // a usable file is not restored
  panel->SelectBullet(150);
  EXPECT_EQ(panel->GetCurrentBullet(), 29);
  EXPECT_EQ(Shown(), "29,1029,2029,mouse_move_to_right_text,mouse_move_to_down_text");
  Edit("bullet_x_eidt")->SetText("-8");
  panel->SaveCurrentBullet();
  const Json::Value saved = Stored(0);
  ASSERT_EQ(saved["Events"].size(), 1200u);
  EXPECT_EQ(saved["Events"][29 * 6 + 2]["Button"].asInt(), -8);
  EXPECT_EQ(saved["Events"][150 * 6 + 3], file["Events"][150 * 6 + 3]);
  EXPECT_EQ(saved["Events"][1199], file["Events"][1199]);
  EXPECT_EQ(saved["Name"], "long spray");
}

TEST_F(ShootControlTest, InvalidUtf8InAGunFileIsKeptThroughASave) {
  // Bytes that are no UTF-8 inside a string: the bullets still read, and a
  // save keeps the original aside and the rest of the file, those bytes as
  // U+FFFD.
  std::string text = GunFile({{3, 4, 5, 60}});
  text.insert(text.find('{') + 1, "\n   \"Note\" : \"caf\xE9 \xFF\xFE\",");
  user.WriteFile(Name(0), text);
  // Outside a string they are no JSON: kept aside and restored.
  user.WriteFile(Name(1), "{\"Events\": [\xC3\x28]}");
  testsupport::TraceCapture trace;
  Start();
  EXPECT_EQ(user.ReadFile(Name(0)), text);
  EXPECT_EQ(user.LastBadCopy(Name(1)), "{\"Events\": [\xC3\x28]}");
  EXPECT_EQ(user.ReadFile(Name(1)), factory.ReadFile(Name(1)));
  panel->SelectBullet(3);
  EXPECT_EQ(Shown(), "4,5,60,mouse_move_to_right_text,mouse_move_to_down_text");
  Edit("bullet_delay_eidt")->SetText("61");
  panel->SaveCurrentBullet();
  const std::string saved = user.ReadFile(Name(0));
  EXPECT_NE(saved.find("\"Note\" : \"caf\uFFFD \uFFFD\uFFFD\""), std::string::npos) << saved;
  EXPECT_EQ(user.LastBadCopy(Name(0)), text);
  EXPECT_EQ(Stored(0)["Events"][21]["Delay"].asInt(), 61);
}

TEST_F(ShootControlTest, AGunFileTooLargeToReadIsKeptAsideNeverLost) {
  // One byte over what a gun file may hold; the same path as a file of 100 MB.
  const std::string big = "{\"Events\": [], \"Pad\": \"" +
                          std::string(JsonFileHelper::kMaxFileSize, 'x') + "\"}";
  user.WriteFile(Name(1), big);
  testsupport::TraceCapture trace;
  Start();
  EXPECT_EQ(user.ReadFile(Name(1)), factory.ReadFile(Name(1)));
  ASSERT_EQ(user.BadCopies(Name(1)).size(), 1u);
  EXPECT_EQ(std::filesystem::file_size(user / user.BadCopies(Name(1))[0]), big.size());
  EXPECT_TRUE(trace.Contains("larger than 16 MiB"));

  // One that grew while the program ran: it loads as zeros, exports nothing,
  // and the next save keeps it aside before writing the bullet.
  for (const std::string& name : user.BadCopies(Name(1))) std::filesystem::remove(user / name);
  user.WriteFile(Name(1), big);
  panel->SelectGun(1);
  panel->SelectBullet(2);
  EXPECT_EQ(Shown(), "0,0,0,mouse_move_to_right_text,mouse_move_to_down_text");
  trace.Clear();
  panel->ExportGunFile(CDuiString(user.str() + "out.Shoot"));
  EXPECT_FALSE(std::filesystem::exists(user / "out.Shoot"));
  EXPECT_TRUE(trace.Contains("left as it was"));
  Edit("bullet_x_eidt")->SetText("5");
  panel->SaveCurrentBullet();
  ASSERT_EQ(user.BadCopies(Name(1)).size(), 1u);
  EXPECT_EQ(std::filesystem::file_size(user / user.BadCopies(Name(1))[0]), big.size());
  EXPECT_EQ(Stored(1)["Events"][14]["Button"].asInt(), 5);
}

TEST_F(ShootControlTest, ADamagedFileThatCannotBeKeptAsideIsNeverOverwritten) {
  // As in a read-only folder: the file cannot be read, copied or moved.
  user.WriteFile(Name(2), "{\"Events\": [");
  testsupport::TraceCapture trace;
  {
    testsupport::ReadFaultScope fault((user / Name(2)).string(), EACCES, EROFS);
    Start();
    EXPECT_TRUE(trace.Contains("could not be kept aside; it is not restored"));
    panel->SelectGun(2);
    panel->SelectBullet(0);
    EXPECT_EQ(Shown(), "0,0,0,mouse_move_to_right_text,mouse_move_to_down_text");
    Edit("bullet_x_eidt")->SetText("9");
    panel->SaveCurrentBullet();
    EXPECT_TRUE(trace.Contains("the bullet is not saved"));
  }
  EXPECT_EQ(user.ReadFile(Name(2)), "{\"Events\": [");
  EXPECT_TRUE(user.BadCopies(Name(2)).empty());
  // The other guns were restored as usual.
  EXPECT_EQ(user.ReadFile(Name(1)), factory.ReadFile(Name(1)));
}

TEST_F(ShootControlTest, DirectionTextsFollowTheChecks) {
  Start();
  Option("bullet_x_check")->Selected(true, false);
  Option("bullet_y_check")->Selected(false, false);
  panel->UpdateXDirectionText();
  panel->UpdateYDirectionText();
  EXPECT_EQ(Text("bullet_x_check"), "mouse_move_to_left_text");
  EXPECT_EQ(Text("bullet_y_check"), "mouse_move_to_down_text");
  Option("bullet_x_check")->Selected(false, false);
  Option("bullet_y_check")->Selected(true, false);
  panel->UpdateXDirectionText();
  panel->UpdateYDirectionText();
  EXPECT_EQ(Text("bullet_x_check"), "mouse_move_to_right_text");
  EXPECT_EQ(Text("bullet_y_check"), "mouse_move_to_up_text");
}

// Each child taken out in turn: every operation runs, a save without one of
// its values writes nothing.
TEST(ShootControlMissingChildren, OperationsStillRun) {
  const char* children[] = {"bullet_x_eidt",       "bullet_y_check", "bullet_delay_eidt",
                            "bullet_select_index", "bullet_op_4",    "shoot_gun_op_1"};
  for (const char* child : children) {
    testsupport::TempFolder user;
    const std::string markup = Without(Layout(), child);
    controlstest::Page page((RegisterPanelControls(), markup));
    auto* panel = dynamic_cast<CShootControlUI*>(page.root);
    ASSERT_NE(panel, nullptr) << child;
    ASSERT_EQ(page.Find(child), nullptr) << child;
    panel->SetUserDataFolder(CDuiString(user.str()));
    panel->Init();
    panel->SelectGun(1);
    panel->SelectBullet(4);
    panel->UpdateXDirectionText();
    panel->UpdateYDirectionText();
    std::filesystem::remove(user / "ShootData_1.Shoot");
    panel->SaveCurrentBullet();
    const bool needed = std::string(child).find("bullet_") == 0 &&
                        std::string(child) != "bullet_select_index" &&
                        std::string(child) != "bullet_op_4";
    EXPECT_EQ(std::filesystem::exists(user / "ShootData_1.Shoot"), !needed) << child;
    EXPECT_EQ(panel->GetCurrentBullet(), 4) << child;
  }
}

}  // namespace

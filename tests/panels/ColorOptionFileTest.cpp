#include <json/value.h>

#include <gmock/gmock.h>

#include <map>

#include "ColorPickerTestSupport.h"
#include "dui/control/COptionUI.h"
#include "storage/JsonAccess.h"
#include "storage/JsonFileHelper.h"
#include "platform/json/JsonStyledWriter.h"
#include "storage/TextConversions.h"
#include "tests/support/ReadFaultScope.h"
#include "tests/support/TraceCapture.h"

using namespace colorpicker_test;

namespace {

std::string Slots(const std::string& entries, const std::string& extra = "") {
  return R"({"coloroptioninfo":{"palletDialogcoloroption_selectitem":11,)" + extra +
         R"("palletDialogcollectcoloroption":[)" + entries + "]}}";
}

class ColorOptionFileTest : public testing::Test {
 protected:
  void SetUp() override { LoadProgramSkin(); }

  std::unique_ptr<CColorSelectWnd> Open() {
    auto picker = std::make_unique<CColorSelectWnd>(folders.File());
    EXPECT_NE(picker->Create(nullptr, "PalletDialog", 0, 0, 0, 0, 800, 572), nullptr);
    picker->SetColor(0xFF112233);
    platform::ProcessPendingMessages();
    return picker;
  }
  DuiLib::COptionUI* Option(CColorSelectWnd& picker, const std::string& name) {
    DuiLib::CControlUI* control = picker.GetPaintManager().FindControl(name);
    return control ? static_cast<DuiLib::COptionUI*>(control->GetInterface("Option")) : nullptr;
  }
  void Click(CColorSelectWnd& picker, const std::string& name) {
    picker.GetPaintManager().InjectClick(picker.GetPaintManager().FindControl(name));
    platform::ProcessPendingMessages();
  }
  Json::Value UserDocument() const {
    return JsonFileHelper::ReadJsonFile(DuiLib::CDuiString(folders.UserFile().string()));
  }
  // The contents of the kept copies of the user file, removing them.
  std::vector<std::string> TakeBadCopies() const {
    std::vector<std::string> copies;
    const std::string prefix = folders.UserFile().filename().string() + ".";
    for (const auto& entry :
         std::filesystem::directory_iterator(folders.UserFile().parent_path())) {
      const std::string name = entry.path().filename().string();
      if (!name.starts_with(prefix) || !name.ends_with(".bad")) continue;
      copies.push_back(std::filesystem::is_directory(entry.path()) ? std::string("<folder>")
                                                                   : ReadText(entry.path()));
      std::filesystem::remove_all(entry.path());
    }
    return copies;
  }

  PickerFolders folders;
  testsupport::TraceCapture trace;
};

// Every user file the dialog may meet: it opens, shows what is well formed,
// and its next saves write a well-formed document that keeps what they do
// not touch.
TEST_F(ColorOptionFileTest, MalformedFilesGiveAUsableDialogAndWellFormedSaves) {
  const std::string blue = R"({"UserData":"1","color":"FF0078C8"})";
  const std::string white = R"({"UserData":"0","color":"FFFFFFFF"})";
  std::string twentyFive;
  for (int i = 0; i < 25; ++i)
    twentyFive += std::string(i ? "," : "") + (i == 2 || i == 22 ? blue : white);
  struct Case {
    const char* name;
    std::optional<std::string> content;  // none: no file
    bool replacedByDefault;
    std::map<int, uint32_t> filled;      // slots that show a colour
    int presetSelection;                 // read back before any preset save
  } cases[] = {
      {"missing", std::nullopt, true, {}, 4},
      {"empty", "", true, {}, 4},
      {"null", "null", true, {}, 4},
      {"not JSON", "{\"coloroptioninfo\": {", true, {}, 4},
      {"root array", "[1, 2, 3]", true, {}, 4},
      {"info a number", R"({"coloroptioninfo": 5})", true, {}, 4},
      {"info missing", R"({"other": true})", true, {}, 4},
      {"collection an object", R"({"coloroptioninfo":{"palletDialogcoloroption_selectitem":11,)"
                               R"("palletDialogcollectcoloroption":{"0":{"color":"FF0078C8"}}}})",
       false, {}, 11},
      {"25 entries", Slots(twentyFive), false, {{2, 0xFF0078C8}}, 11},
      {"short colour", Slots(R"({"UserData":"1","color":"FF12"},)" + blue), false,
       {{1, 0xFF0078C8}}, 11},
      {"not hex", Slots(R"({"UserData":"1","color":"GGGGGGGG"},)" + blue), false,
       {{1, 0xFF0078C8}}, 11},
      {"12 digits", Slots(R"({"UserData":"1","color":"FF0078C80000"})"), false, {}, 11},
      {"colour a number", Slots(R"({"UserData":"1","color":4278221000})"), false, {}, 11},
      {"lower case", Slots(R"({"UserData":"1","color":"ff0078c8"})"), false, {{0, 0xFF0078C8}},
       11},
      {"user data a number", Slots(R"({"UserData":1,"color":"FF0078C8"},)" + blue), false,
       {{1, 0xFF0078C8}}, 11},
      {"entry a string", Slots(R"("FF0078C8",)" + blue), false, {{1, 0xFF0078C8}}, 11},
      {"selections text", R"({"coloroptioninfo":{"palletDialogcoloroption_selectitem":"x",)"
                          R"("palletDialogcollectcoloroption_selectitem":"x",)"
                          R"("palletDialogcollectcoloroption":[)" + blue + "]}}",
       false, {{0, 0xFF0078C8}}, 4},
      {"selection out of range", Slots(blue).replace(Slots(blue).find("11"), 2, "99"), false,
       {{0, 0xFF0078C8}}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(folders.UserFile());
    if (c.content) std::ofstream(folders.UserFile(), std::ios::binary) << *c.content;
    auto picker = Open();
    if (c.replacedByDefault) {
      EXPECT_EQ(ReadText(folders.UserFile()), ShippedDefault());
      // What was there is kept aside first, byte for byte.
      const bool damaged = c.content && !c.content->empty();
      EXPECT_EQ(TakeBadCopies(),
                damaged ? std::vector<std::string>{*c.content} : std::vector<std::string>{});
    } else {
      EXPECT_EQ(ReadText(folders.UserFile()), *c.content);  // opening writes nothing
    }
    EXPECT_EQ(picker->GetSelectedPreset(), c.presetSelection);
    for (int i = 0; i < 20; ++i) {
      DuiLib::COptionUI* slot = Option(*picker, "collect_color_option_" + std::to_string(i));
      const auto filled = c.filled.find(i);
      EXPECT_EQ(slot->GetBkColor(), filled == c.filled.end() ? 0xFFFFFFFFu : filled->second) << i;
      EXPECT_EQ(slot->GetUserData().str() == "1", filled != c.filled.end()) << i;
    }
    const Json::Value before = UserDocument();

    // A slot save keeps the presets; a preset save then keeps the slots.
    Click(*picker, "collect_color_option_4");
    picker->GetPaintManager().SetFocus(picker->GetPaintManager().FindControl("color_edit_r"));
    picker->GetPaintManager().FindControl("color_edit_r")->SetText("200");
    picker->GetPaintManager().SetFocus(nullptr);
    platform::ProcessPendingMessages();
    Json::Value saved = UserDocument();
    ASSERT_TRUE(saved.isObject());
    const Json::Value& info = JsonMember(saved, "coloroptioninfo");
    ASSERT_TRUE(info.isObject());
    const Json::Value& slots = JsonMember(info, "palletDialogcollectcoloroption");
    ASSERT_TRUE(slots.isArray());
    EXPECT_EQ(JsonString(JsonItem(slots, 4), "color"), "FFC82233");
    EXPECT_EQ(JsonString(JsonItem(slots, 4), "UserData"), "1");
    for (const auto& [i, colour] : c.filled)
      EXPECT_EQ(JsonString(JsonItem(slots, i), "color"), FormatHex8(colour)) << i;
    EXPECT_EQ(JsonMember(info, "palletDialogcoloroption_selectitem"),
              JsonMember(JsonMember(before, "coloroptioninfo"), "palletDialogcoloroption_selectitem"));
    EXPECT_EQ(JsonMember(info, "palletDialogcollectcoloroption_selectitem"), 4);

    Click(*picker, "color_option_13");
    const Json::Value afterPreset = UserDocument();
    EXPECT_EQ(afterPreset["coloroptioninfo"]["palletDialogcollectcoloroption"][4]["color"].asString(),
              "FFFFFFFF");  // the preset's white went into the selected slot
    EXPECT_EQ(afterPreset["coloroptioninfo"]["palletDialogcoloroption_selectitem"], 13);
    ASSERT_TRUE(afterPreset["coloroptioninfo"]["palletDialogcoloroption"].isArray());
    EXPECT_EQ(afterPreset["coloroptioninfo"]["palletDialogcoloroption"][0]["color"].asString(),
              "FFFF0000");
  }
}

// Loading reads the shipped default as the skin shows it: presets as the
// skin's colours, empty white slots, selections 4 and 0, in the writer's layout.
TEST_F(ColorOptionFileTest, ShippedDefaultMatchesTheSkinAndTheWriter) {
  const std::string text = ShippedDefault();
  const Json::Value document = JsonFileHelper::ReadJsonFile(
      DuiLib::CDuiString(SourceFolder() + "DefaultData/color_option_info.config"));
  EXPECT_EQ(WriteStyledJson(document) + "\n", text);
  auto picker = Open();
  const Json::Value& info = document["coloroptioninfo"];
  EXPECT_EQ(info["palletDialogcoloroption_selectitem"], 4);
  EXPECT_EQ(info["palletDialogcollectcoloroption_selectitem"], 0);
  ASSERT_EQ(info["palletDialogcoloroption"].size(), 20u);
  ASSERT_EQ(info["palletDialogcollectcoloroption"].size(), 20u);
  for (int i = 0; i < 20; ++i) {
    const auto index = static_cast<Json::ArrayIndex>(i);
    EXPECT_EQ(info["palletDialogcoloroption"][index]["color"].asString(),
              FormatHex8(Option(*picker, "color_option_" + std::to_string(i))->GetBkColor()))
        << i;
    EXPECT_EQ(info["palletDialogcollectcoloroption"][index]["color"].asString(), "FFFFFFFF");
    EXPECT_EQ(info["palletDialogcollectcoloroption"][index]["UserData"].asString(), "0");
  }
}

// A file that cannot be used is kept aside before the default takes its
// place (a folder there is moved); one that can be neither copied nor moved
// stays, the dialog works from the default and saves nothing.
TEST_F(ColorOptionFileTest, UnusableFileIsKeptAsideOrLeftInPlaceAndNotSaved) {
  std::filesystem::create_directories(folders.UserFile() / "inside");
  {
    auto picker = Open();
    EXPECT_EQ(ReadText(folders.UserFile()), ShippedDefault());
    EXPECT_TRUE(trace.Contains("is damaged (a folder)"));
    EXPECT_EQ(TakeBadCopies(), std::vector<std::string>{"<folder>"});
  }
  std::ofstream(folders.UserFile(), std::ios::binary) << "{ broken";
  testsupport::ReadFaultScope fault(folders.UserFile().string(), EACCES, EIO);
  auto picker = Open();
  EXPECT_TRUE(trace.Contains("cannot be used (permission denied); left as it is"));
  Click(*picker, "collect_color_option_0");
  Click(*picker, "color_option_1");
  EXPECT_EQ(Option(*picker, "collect_color_option_0")->GetBkColor(), 0xFFFF7F00u);
  EXPECT_TRUE(trace.Contains("not saved"));
  EXPECT_EQ(ReadText(folders.UserFile()), "{ broken");
  EXPECT_TRUE(TakeBadCopies().empty());
  picker->GetPaintManager().InjectClick(picker->GetPaintManager().FindControl("okbtn"));
  EXPECT_EQ(picker->ShowModal(), 1u);
  EXPECT_EQ(picker->GetColor(), 0xFFFF7F00u);
}

// A save turns text that is not UTF-8 into U+FFFD: the original is kept first.
TEST_F(ColorOptionFileTest, TextNotUtf8IsKeptBeforeASave) {
  std::string original = ShippedDefault();
  original.insert(original.find('{') + 1, "\n   \"Note\" : \"x\xff\",");
  std::filesystem::create_directories(folders.UserFile().parent_path());
  std::ofstream(folders.UserFile(), std::ios::binary) << original;
  auto picker = Open();
  EXPECT_EQ(ReadText(folders.UserFile()), original);  // opening writes nothing
  Click(*picker, "collect_color_option_0");
  Click(*picker, "color_option_1");
  EXPECT_EQ(TakeBadCopies(), std::vector<std::string>{original});
  EXPECT_EQ(ReadText(folders.UserFile()).find('\xff'), std::string::npos);
}

// No user folder to write in: the dialog works, failed saves are traced, and
// no file, partial or temporary, appears.
TEST_F(ColorOptionFileTest, UnwritableUserFolderSavesNothing) {
  testsupport::TempFolder temp;
  std::ofstream(temp.path() / "blocker") << "a file where the folder should be";
  auto picker = std::make_unique<CColorSelectWnd>(
      ColorOptionFile(temp.str() + "blocker/", folders.DefaultFolder()));
  ASSERT_NE(picker->Create(nullptr, "PalletDialog", 0, 0, 0, 0, 800, 572), nullptr);
  platform::ProcessPendingMessages();
  EXPECT_TRUE(trace.Contains("the default could not be copied"));
  Click(*picker, "collect_color_option_2");
  Click(*picker, "color_option_5");
  EXPECT_EQ(Option(*picker, "collect_color_option_2")->GetBkColor(), 0xFF00FF9Cu);
  EXPECT_TRUE(trace.Contains("not saved"));
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(temp.path())) ++entries;
  EXPECT_EQ(entries, 1u);
}

// No default and no user file: nothing is written at opening, the controls
// keep the skin's colours, and the first save creates a proper document.
TEST_F(ColorOptionFileTest, MissingDefaultWritesNothingUntilTheFirstSave) {
  std::filesystem::remove(folders.temp.path() / "DefaultData" / "color_option_info.config");
  auto picker = Open();
  EXPECT_FALSE(std::filesystem::exists(folders.UserFile()));
  EXPECT_TRUE(trace.Contains("no usable default"));
  Click(*picker, "collect_color_option_0");
  Click(*picker, "color_option_3");
  const Json::Value saved = UserDocument();
  EXPECT_EQ(saved["coloroptioninfo"]["palletDialogcoloroption_selectitem"], 3);
  EXPECT_EQ(saved["coloroptioninfo"]["palletDialogcoloroption"].size(), 20u);
  EXPECT_EQ(saved["coloroptioninfo"]["palletDialogcollectcoloroption"][0]["color"].asString(),
            "FF7FFF00");
}

TEST(ColorHexTest, ExactlyEightHexDigits) {
  EXPECT_EQ(ParseColorHex("FF0078C8"), 0xFF0078C8u);
  EXPECT_EQ(ParseColorHex("ff0078c8"), 0xFF0078C8u);
  EXPECT_EQ(ParseColorHex("00000000"), 0u);
  for (const char* bad : {"", "FF0078C", "FF0078C80", " FF0078C8", "FF0078C8 ", "+F0078C8",
                          "0xFF0078", "GGGGGGGG", "FF00-8C8"})
    EXPECT_EQ(ParseColorHex(bad), std::nullopt) << bad;
}

}  // namespace

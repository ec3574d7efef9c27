#include <json/value.h>

#include <gmock/gmock.h>

#include <cstdlib>
#include <random>

#include "ColorPickerTestSupport.h"
#include "storage/JsonFileHelper.h"
#include "tests/support/TraceCapture.h"

using namespace colorpicker_test;

namespace {

// Arbitrary file bytes through load and save: mutated copies of real
// documents, documents with random values at the dialog's keys, and random
// bytes. Every round must load without a fault, and its saves must leave a
// document whose "coloroptioninfo" is an object, or (for a file left alone)
// nothing written. TQ580_FUZZ_ROUNDS sets the number of rounds; the sanitizer
// builds catch what a plain run cannot.
class ColorOptionFuzz {
 public:
  explicit ColorOptionFuzz(uint32_t seed) : random_(seed) {}

  std::string Next(const std::vector<std::string>& seeds) {
    switch (Below(4)) {
      case 0:
        return Mutate(seeds[Below(seeds.size())]);
      case 1:
        return RandomDocument();
      case 2:
        return RandomBytes(Below(200));
      default:
        return Mutate(Mutate(seeds[Below(seeds.size())]));
    }
  }

 private:
  size_t Below(size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(random_) : 0; }

  std::string RandomBytes(size_t n) {
    std::string bytes(n, '\0');
    for (char& b : bytes) b = static_cast<char>(Below(256));
    return bytes;
  }

  std::string Mutate(std::string text) {
    static const char* tokens[] = {"{", "}", "[", "]", ",", ":", "\"", "null", "5", "-1",
                                   "\"x\"", "1e999", "\"FF0078C8\"", "\"1\"", "\\u0000", "true"};
    const size_t edits = 1 + Below(8);
    for (size_t e = 0; e < edits; ++e) {
      const size_t at = Below(text.size() + 1);
      switch (Below(4)) {
        case 0:
          if (at < text.size()) text[at] = static_cast<char>(Below(256));
          break;
        case 1:
          text.insert(at, tokens[Below(std::size(tokens))]);
          break;
        case 2:
          text.erase(at, Below(16));
          break;
        default:
          text.insert(at, RandomBytes(Below(4)));
          break;
      }
    }
    return text;
  }

  Json::Value RandomValue(int depth) {
    switch (Below(depth > 2 ? 6 : 8)) {
      case 0:
        return Json::Value();
      case 1:
        return Json::Value(static_cast<int>(Below(50)) - 10);
      case 2:
        return Json::Value(Below(2) == 1);
      case 3:
        return Json::Value(Below(2) ? "FF0078C8" : "1");
      case 4:
        return Json::Value(RandomBytes(Below(10)));
      case 5:
        return Json::Value(1e300);
      case 6: {
        Json::Value array(Json::arrayValue);
        for (size_t i = Below(26); i > 0; --i) array.append(RandomEntry(depth + 1));
        return array;
      }
      default:
        return RandomEntry(depth + 1);
    }
  }

  Json::Value RandomEntry(int depth) {
    Json::Value entry(Json::objectValue);
    if (Below(4)) entry["color"] = Below(2) ? Json::Value("FF0078C8") : RandomValue(depth + 1);
    if (Below(4)) entry["UserData"] = Below(2) ? Json::Value("1") : RandomValue(depth + 1);
    return entry;
  }

  std::string RandomDocument() {
    Json::Value info(Json::objectValue);
    for (const char* key : {kPresetColorsKey, kPresetSelectKey, kCollectedColorsKey,
                            kCollectedSelectKey})
      if (Below(4)) info[key] = Below(2) && std::string(key).find("select") == std::string::npos
                                    ? RandomValue(1)
                                    : RandomValue(2);
    Json::Value root(Json::objectValue);
    root[kColorOptionInfoKey] = Below(6) ? info : RandomValue(1);
    return root.toStyledString();
  }

  std::mt19937 random_;
};

TEST(ColorOptionFuzzTest, ArbitraryFileBytesThroughLoadAndSave) {
  LoadProgramSkin();
  PickerFolders folders;
  testsupport::TraceCapture trace;  // keeps the replaced-member lines quiet
  CColorSelectWnd picker(folders.File());
  ASSERT_NE(picker.Create(nullptr, "PalletDialog", 0, 0, 0, 0, 800, 572), nullptr);
  platform::ProcessPendingMessages();
  const std::vector<std::string> seeds = {
      ShippedDefault(),
      R"({"coloroptioninfo":{"palletDialogcollectcoloroption":[{"UserData":"1","color":"FF0078C8"}],)"
      R"("palletDialogcollectcoloroption_selectitem":3,"palletDialogcoloroption_selectitem":7}})",
      "{}", "[]", "null", ""};
  const char* rounds = std::getenv("TQ580_FUZZ_ROUNDS");
  const long total = rounds ? std::strtol(rounds, nullptr, 10) : 400;
  ColorOptionFuzz fuzz(20261212);
  for (long round = 0; round < total; ++round) {
    const std::string bytes = fuzz.Next(seeds);
    std::ofstream(folders.UserFile(), std::ios::binary | std::ios::trunc) << bytes;
    picker.LoadColorOptions();
    const std::string opened = ReadText(folders.UserFile());
    const Json::Value before = JsonFileHelper::ReadJsonFile(folders.UserFile().string());
    const bool usable = before.isObject() && before["coloroptioninfo"].isObject();
    ASSERT_TRUE(usable || opened == ShippedDefault()) << "round " << round;
    picker.SaveRecentColors();
    picker.SaveCollectedColors();
    const Json::Value after = JsonFileHelper::ReadJsonFile(folders.UserFile().string());
    ASSERT_TRUE(after.isObject() && after["coloroptioninfo"].isObject()) << "round " << round;
    ASSERT_TRUE(after["coloroptioninfo"]["palletDialogcollectcoloroption"].isArray());
    ASSERT_TRUE(after["coloroptioninfo"]["palletDialogcoloroption"].isArray());
  }
}

}  // namespace

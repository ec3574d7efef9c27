// The music-light style record and its "AudioLightInfo" object, and the
// shipped default AudioFile.json.
#include "music/AudioStyleInfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "storage/JsonReader.h"
#include "platform/json/JsonStyledWriter.h"

namespace {

Json::Value Parse(const std::string& text) {
  std::optional<Json::Value> value = ParseJsonText(text);
  EXPECT_TRUE(value) << text;
  return value ? *value : Json::Value();
}

AudioStyleInfo Sample() {
  AudioStyleInfo info;
  info.nAudioStyle = 2;
  info.names = {"Bass", "第二组", "", "Ünïcode"};
  info.colours[0] = {9, 0, 1};
  info.colours[1] = {2, 3, 4};
  info.colours[2] = {5, 6, 7};
  info.colours[3] = {8, 9, 255};
  return info;
}

TEST(AudioStyleInfoTest, StartsEmptyAndCopiesWhole) {
  const AudioStyleInfo empty;
  EXPECT_EQ(empty.nAudioStyle, 0);
  for (int i = 0; i < kAudioStyleCount; ++i) {
    EXPECT_TRUE(empty.names[i].IsEmpty());
    EXPECT_EQ(empty.colours[i].red + empty.colours[i].green + empty.colours[i].blue, 0);
  }
  const AudioStyleInfo sample = Sample();
  AudioStyleInfo copy(sample);
  EXPECT_EQ(copy, sample);
  AudioStyleInfo assigned;
  assigned = sample;
  EXPECT_EQ(assigned, sample);
  assigned.colours[3].blue = 1;
  EXPECT_FALSE(assigned == sample);
}

TEST(AudioStyleInfoTest, WritesTheSeventeenKeysAsIntegersAndText) {
  const Json::Value object = AudioStyleToJson(Sample());
  EXPECT_EQ(object.getMemberNames(),
            (std::vector<std::string>{"nAudioStyle", "nStyleB0", "nStyleB1", "nStyleB2", "nStyleB3",
                                      "nStyleG0", "nStyleG1", "nStyleG2", "nStyleG3", "nStyleName1",
                                      "nStyleName2", "nStyleName3", "nStyleName4", "nStyleR0",
                                      "nStyleR1", "nStyleR2", "nStyleR3"}));
  EXPECT_EQ(object["nAudioStyle"].type(), Json::intValue);
  EXPECT_EQ(object["nStyleB3"].type(), Json::intValue);
  EXPECT_EQ(object["nStyleB3"].asInt(), 255);
  EXPECT_EQ(object["nStyleR0"].asInt(), 9);
  EXPECT_EQ(object["nStyleName2"].asString(), "第二组");
  EXPECT_EQ(object["nStyleName3"].asString(), "");
  EXPECT_EQ(AudioStyleFromJson(Parse(WriteStyledJson(object))), Sample());
}

TEST(AudioStyleInfoTest, ReadsWhatStoredFilesMayHold) {
  struct Row {
    const char* name;
    const char* json;
    int style, red0, green0, blue0;
    const char* name1;
  };
  const Row rows[] = {
      {"plain", R"({"nAudioStyle":3,"nStyleR0":1,"nStyleG0":2,"nStyleB0":3,"nStyleName1":"A"})", 3,
       1, 2, 3, "A"},
      {"missing keys read 0 and empty", "{}", 0, 0, 0, 0, ""},
      {"beyond a byte keeps the low byte", R"({"nAudioStyle":300,"nStyleR0":256,"nStyleG0":511})",
       44, 0, 255, 0, ""},
      {"negatives keep the low byte", R"({"nAudioStyle":-1,"nStyleR0":-2})", 255, 254, 0, 0, ""},
      {"beyond 32 bits and 1e30 read 0", R"({"nStyleR0":4294967297,"nStyleG0":1e30,"nStyleB0":-1e30})",
       0, 0, 0, 0, ""},
      {"integral floats convert, others read 0", R"({"nStyleR0":2.0,"nStyleG0":2.5})", 0, 2, 0, 0,
       ""},
      {"numbers as strings and names as numbers read 0 and empty",
       R"({"nAudioStyle":"2","nStyleR0":"9","nStyleName1":7})", 0, 0, 0, 0, ""},
      {"arrays, objects and booleans", R"({"nStyleR0":[1],"nStyleG0":{"a":1},"nStyleB0":true,"nStyleName1":["x"]})",
       0, 0, 0, 1, ""},
      {"invalid UTF-8 becomes U+FFFD", "{\"nStyleName1\":\"a\xFF" "b\"}", 0, 0, 0, 0,
       "a\xEF\xBF\xBD" "b"},
      {"no object at all", "[1,2,3]", 0, 0, 0, 0, ""},
      {"a string", R"("AudioLightInfo")", 0, 0, 0, 0, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const AudioStyleInfo info = AudioStyleFromJson(Parse(row.json));
    EXPECT_EQ(info.nAudioStyle, row.style);
    EXPECT_EQ(info.colours[0].red, row.red0);
    EXPECT_EQ(info.colours[0].green, row.green0);
    EXPECT_EQ(info.colours[0].blue, row.blue0);
    EXPECT_EQ(info.names[0].str(), row.name1);
  }
  EXPECT_EQ(AudioStyleFromJson(Json::Value()), AudioStyleInfo());
}

// The shipped default: our writer's own layout, style 0, the four group
// names and levels the music window can show.
TEST(AudioStyleInfoTest, DefaultFileIsStyledAndComplete) {
  const char* root = std::getenv("TQ580_SOURCE_DIR");
  std::ifstream in(std::string(root ? root : ".") + "/DefaultData/AudioFile.json", std::ios::binary);
  ASSERT_TRUE(in);
  std::stringstream text;
  text << in.rdbuf();
  const Json::Value document = Parse(text.str());
  EXPECT_EQ(text.str(), WriteStyledJson(document) + "\n");
  ASSERT_EQ(document.getMemberNames(), std::vector<std::string>{"Device"});
  const Json::Value& light = document["Device"]["AudioLightInfo"];
  EXPECT_EQ(light.size(), 17u);
  EXPECT_EQ(AudioStyleToJson(AudioStyleFromJson(light)), light);
  const AudioStyleInfo info = AudioStyleFromJson(light);
  EXPECT_EQ(info.nAudioStyle, 0);
  const char* names[] = {"第一组", "第二组", "第三组", "第四组"};
  for (int i = 0; i < kAudioStyleCount; ++i) {
    EXPECT_EQ(info.names[i].str(), names[i]);
    EXPECT_LE(info.colours[i].red, 9);
    EXPECT_LE(info.colours[i].green, 9);
    EXPECT_LE(info.colours[i].blue, 9);
  }
}

}  // namespace

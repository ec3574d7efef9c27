#include "music/AudioStyleInfo.h"

#include <string>

#include "storage/JsonAccess.h"
#include "storage/TextConversions.h"

namespace {

constexpr const char* kStyleKey = "nAudioStyle";
constexpr std::array<const char*, kAudioStyleCount> kNameKeys = {"nStyleName1", "nStyleName2",
                                                                 "nStyleName3", "nStyleName4"};
struct ColourKeys {
  const char* red;
  const char* green;
  const char* blue;
};
constexpr std::array<ColourKeys, kAudioStyleCount> kColourKeys = {{
    {"nStyleR0", "nStyleG0", "nStyleB0"},
    {"nStyleR1", "nStyleG1", "nStyleB1"},
    {"nStyleR2", "nStyleG2", "nStyleB2"},
    {"nStyleR3", "nStyleG3", "nStyleB3"},
}};

}  // namespace

bool AudioStyleInfo::operator==(const AudioStyleInfo& other) const {
  if (nAudioStyle != other.nAudioStyle || names != other.names) return false;
  for (int i = 0; i < kAudioStyleCount; ++i) {
    const Colour& a = colours[i];
    const Colour& b = other.colours[i];
    if (a.red != b.red || a.green != b.green || a.blue != b.blue) return false;
  }
  return true;
}

Json::Value AudioStyleToJson(const AudioStyleInfo& info) {
  Json::Value object(Json::objectValue);
  object[kStyleKey] = static_cast<int>(info.nAudioStyle);
  for (int i = 0; i < kAudioStyleCount; ++i) {
    object[kNameKeys[i]] = WideToUtf8(info.names[i]);
    object[kColourKeys[i].red] = static_cast<int>(info.colours[i].red);
    object[kColourKeys[i].green] = static_cast<int>(info.colours[i].green);
    object[kColourKeys[i].blue] = static_cast<int>(info.colours[i].blue);
  }
  return object;
}

AudioStyleInfo AudioStyleFromJson(const Json::Value& object) {
  AudioStyleInfo info;
  info.nAudioStyle = JsonByte(object, kStyleKey);
  for (int i = 0; i < kAudioStyleCount; ++i) {
    info.names[i] = Utf8ToDuiString(JsonString(object, kNameKeys[i]));
    info.colours[i].red = JsonByte(object, kColourKeys[i].red);
    info.colours[i].green = JsonByte(object, kColourKeys[i].green);
    info.colours[i].blue = JsonByte(object, kColourKeys[i].blue);
  }
  return info;
}

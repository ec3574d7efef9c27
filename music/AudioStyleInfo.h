#pragma once

#include <json/value.h>

#include <array>
#include <cstdint>

#include "dui/CDuiString.h"

inline constexpr int kAudioStyleCount = 4;

// The music-light styles: four named groups with a red, green and blue level
// each (0 to 9 as the music window sets them) and the selected group.
struct AudioStyleInfo {
  struct Colour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
  };

  uint8_t nAudioStyle = 0;
  std::array<DuiLib::CDuiString, kAudioStyleCount> names;
  std::array<Colour, kAudioStyleCount> colours;

  AudioStyleInfo() = default;
  AudioStyleInfo(const AudioStyleInfo&) = default;
  AudioStyleInfo& operator=(const AudioStyleInfo&) = default;
  bool operator==(const AudioStyleInfo&) const;
};

// The "AudioLightInfo" object of AudioFile.json with all 17 keys: numbers as
// JSON integers, names as UTF-8.
Json::Value AudioStyleToJson(const AudioStyleInfo& info);
// The record an "AudioLightInfo" value holds: a missing or wrong-typed key
// reads 0 or an empty name, a number keeps its low byte, a value that is no
// object reads as the empty record.
AudioStyleInfo AudioStyleFromJson(const Json::Value& object);

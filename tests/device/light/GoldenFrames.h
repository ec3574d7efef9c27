#pragma once

#include <json/reader.h>
#include <json/value.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "device/light/LedFrame.h"
#include "storage/JsonAccess.h"
#include "storage/ProfileRecords.h"

// Golden frames written by tools/gen_light_golden.py: per case a hash of every
// frame and whole frames at checkpoints.
namespace golden {

inline Json::Value LoadSuite(const std::string& file) {
  const char* root = std::getenv("TQ580_SOURCE_DIR");
  std::ifstream in(std::string(root ? root : ".") + "/tests/device/light/golden/" + file);
  Json::Value suite;
  Json::CharReaderBuilder builder;
  std::string errors;
  if (!Json::parseFromStream(builder, in, &suite, &errors)) return Json::Value();
  return JsonMember(suite, "cases");
}

inline LightInfo CaseInfo(const Json::Value& c) {
  const Json::Value& j = JsonMember(c, "info");
  LightInfo info;
  info.SelectItem = JsonByte(j, "SelectItem");
  info.Light = JsonByte(j, "Light");
  info.Speed = JsonByte(j, "Speed");
  info.Fx = JsonByte(j, "Fx");
  info.MultiColor = JsonByte(j, "MultiColor");
  info.Red = JsonByte(j, "Red");
  info.Green = JsonByte(j, "Green");
  info.Blue = JsonByte(j, "Blue");
  info.ZZCCLedMode = JsonByte(j, "ZZCCLedMode");
  return info;
}

// Scripted inputs of one frame, in the order the script lists them.
inline std::vector<const Json::Value*> EventsAt(const Json::Value& c, int frame) {
  std::vector<const Json::Value*> events;
  const Json::Value& all = JsonMember(c, "events");
  for (Json::ArrayIndex i = 0; i < all.size(); ++i) {
    const Json::Value& e = JsonItem(all, i);
    if (JsonInt(e, "frame") == frame) events.push_back(&e);
  }
  return events;
}

inline uint32_t FrameHash(const LedFrame& frame) {
  uint32_t h = 0x811C9DC5u;
  for (size_t i = 0; i < frame.size(); ++i) {
    const uint32_t packed = frame.Get(i);
    for (int b = 0; b < 4; ++b) h = (h ^ ((packed >> (8 * b)) & 0xFF)) * 0x01000193u;
  }
  return h;
}

// Compares a case's frames as they are produced; keeps the first mismatch and
// names the LEDs that differ at the first checkpoint from there on.
class Comparer {
 public:
  explicit Comparer(const Json::Value& c) : case_(c), name_(JsonString(c, "name")) {}

  void Check(int frame, const LedFrame& leds) {
    char hash[16];
    std::snprintf(hash, sizeof hash, "%08x", FrameHash(leds));
    if (firstBad_ < 0 && JsonString(JsonItem(JsonMember(case_, "hashes"), frame)) != hash) {
      firstBad_ = frame;
    }
    const Json::Value& full = JsonMember(JsonMember(case_, "checkpoints"), std::to_string(frame));
    if (firstBad_ < 0 || !ledReport_.empty() || !full.isArray()) return;
    std::ostringstream out;
    for (size_t i = 0; i < leds.size(); ++i) {
      const uint32_t want = JsonUInt(JsonItem(full, static_cast<int64_t>(i)));
      if (leds.Get(i) != want) {
        out << " LED " << i << " 0x" << std::hex << leds.Get(i) << " want 0x" << want << std::dec;
      }
    }
    const std::string differing = out.str();
    ledReport_ = "at checkpoint frame " + std::to_string(frame) + ":" +
                 (differing.empty() ? std::string(" no LED differs there") : differing);
  }

  bool Failed() const { return firstBad_ >= 0; }
  // A mismatch and the LEDs of the checkpoint after it are known.
  bool Reported() const { return Failed() && !ledReport_.empty(); }
  std::string Report() const {
    return "case " + name_ + ": first differing frame " + std::to_string(firstBad_) + "; " +
           (ledReport_.empty() ? std::string("no checkpoint after it") : ledReport_) +
           " (tools/gen_light_golden.py --show " + name_ + " " + std::to_string(firstBad_) + ")";
  }

 private:
  const Json::Value& case_;
  std::string name_;
  int firstBad_ = -1;
  std::string ledReport_;
};

}  // namespace golden

#include <gtest/gtest.h>

#include "device/light/PointerLightEngine.h"
#include "tests/device/light/GoldenFrames.h"

namespace {

LightKind KindOf(const std::string& name) {
  if (name == "mouse") return LightKind::Mouse;
  if (name == "mousepad") return LightKind::MousePad;
  return LightKind::Headset;
}

// Every pointer mode of each kind against frames computed from the modes'
// formulas by the reference script.
TEST(PointerModesGolden, EveryCaseMatchesTheReference) {
  const Json::Value cases = golden::LoadSuite("pointer_modes.json");
  ASSERT_GE(cases.size(), 39u);
  for (Json::ArrayIndex n = 0; n < cases.size(); ++n) {
    const Json::Value& c = cases[n];
    LedFrame frame;
    frame.Resize(JsonUInt(JsonMember(c, "leds")));
    PointerLightEngine engine(KindOf(JsonString(c, "kind")), frame);
    engine.random().Seed(JsonUInt(JsonMember(c, "seed")));
    LightInfo info = golden::CaseInfo(c);
    engine.SetLightInfo(info);
    golden::Comparer compare(c);
    const int frames = JsonInt(c, "frames");
    for (int f = 0; f < frames && !compare.Reported(); ++f) {
      for (const Json::Value* e : golden::EventsAt(c, f)) {
        if (JsonString(*e, "type") == "flash") engine.OnMouseLightEvent();
        if (JsonString(*e, "type") == "mode") {
          info.SelectItem = JsonByte(*e, "mode");
          engine.SetLightInfo(info);
        }
      }
      engine.RunCurrentGenerator();
      compare.Check(f, frame);
    }
    EXPECT_FALSE(compare.Failed()) << compare.Report();
  }
}

}  // namespace

#include <gtest/gtest.h>

#include <vector>

#include "device/keyboard/KeyboardLightEngine.h"
#include "tests/device/light/GoldenFrames.h"

namespace {

AudioLightInfo CaseAudio(const Json::Value& c) {
  const Json::Value& j = JsonMember(c, "audio");
  AudioLightInfo audio;
  audio.AudioMode = JsonByte(j, "AudioMode");
  audio.BkColorR = JsonByte(j, "BkColorR");
  audio.BkColorG = JsonByte(j, "BkColorG");
  audio.BkColorB = JsonByte(j, "BkColorB");
  audio.FgColorR = JsonByte(j, "FgColorR");
  audio.FgColorG = JsonByte(j, "FgColorG");
  audio.FgColorB = JsonByte(j, "FgColorB");
  audio.SevenColorFlags = JsonByte(j, "SevenColorFlags");
  return audio;
}

std::vector<int> Ints(const Json::Value& array) {
  std::vector<int> values;
  for (Json::ArrayIndex i = 0; i < array.size(); ++i) values.push_back(JsonInt(JsonItem(array, i)));
  return values;
}

// Every keyboard mode with a generator of its own or a clock-free shared one,
// every music sub-mode, key events, music levels and host colours, against
// frames computed from the modes' formulas by the reference script. Inputs go
// through the engine's hand-over as they do from the other threads.
TEST(KeyboardModesGolden, EveryCaseMatchesTheReference) {
  const Json::Value cases = golden::LoadSuite("keyboard_modes.json");
  ASSERT_GE(cases.size(), 70u);
  for (Json::ArrayIndex n = 0; n < cases.size(); ++n) {
    const Json::Value& c = cases[n];
    LedFrame frame;
    frame.Resize(JsonUInt(JsonMember(c, "leds")));
    KeyboardParameterState state;
    KeyboardLightEngine engine(frame, state);
    engine.random().Seed(JsonUInt(JsonMember(c, "seed")));
    LightInfo info = golden::CaseInfo(c);
    AudioLightInfo audio = CaseAudio(c);
    state.mode = info.SelectItem;
    state.speed = info.Speed;
    engine.SetLightInfo(info);
    engine.SetAudioLightInfo(audio);
    engine.RequestModeReset();

    golden::Comparer compare(c);
    const int frames = JsonInt(c, "frames");
    for (int f = 0; f < frames && !compare.Reported(); ++f) {
      for (const Json::Value* e : golden::EventsAt(c, f)) {
        const std::string type = JsonString(*e, "type");
        if (type == "mode") {
          info.SelectItem = JsonByte(*e, "mode");
          state.mode = info.SelectItem;
          engine.SetLightInfo(info);
          engine.RequestModeReset();
          engine.RequestPhaseRestart();
        } else if (type == "apply") {
          engine.RequestPhaseRestart();
        } else if (type == "audio") {
          audio.AudioMode = JsonByte(*e, "mode");
          engine.SetAudioLightInfo(audio);
        } else if (type == "bands") {
          const std::vector<int> values = Ints(JsonMember(*e, "values"));
          engine.SetMusicBands(values);
        } else if (type == "key") {
          engine.QueueKeyEvent(JsonByte(*e, "key"), JsonByte(*e, "event"));
        } else if (type == "music") {
          const std::vector<int> levels = Ints(JsonMember(*e, "levels"));
          engine.SetMusicLevels(levels);
        }
      }
      engine.RunCurrentGenerator();
      compare.Check(f, frame);
    }
    EXPECT_FALSE(compare.Failed()) << compare.Report();
  }
}

}  // namespace

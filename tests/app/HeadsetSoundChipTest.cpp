#include "app/HeadsetSoundChip.h"

#include <gtest/gtest.h>

#include <string>

#include "sim/SimAudioChip.h"
#include "tests/platform/support/PrivatePulseServer.h"

namespace {

using platform::audiochip::LoadConfLib;
using platform::audiochip::SetAudioChipLibrary;

// Which library takes the headset's settings, for a sound server with or
// without the headset's source, with or without the simulated chip.
TEST(HeadsetSoundChipTest, SimulatedChipGivesWayOnlyToARealHeadsetSource) {
  struct Case {
    const char* what;
    bool headsetOnServer;
    bool simulated;
    bool pulseTakesIt;
  };
  const Case cases[] = {
      {"simulated, server carries the headset", true, true, true},
      {"simulated, server without the headset", false, true, false},
      {"not simulated", false, false, true},
  };
  for (const Case& c : cases) {
    testsupport::PrivatePulseServer server(
        c.headsetOnServer ? testsupport::PrivatePulseServer::HeadsetScript("0c76", "1630")
                          : testsupport::PrivatePulseServer::SpeakersScript());
    if (!server.started()) GTEST_SKIP() << "no private PulseAudio server: " << server.Log();
    sim::SimAudioChip simulatedChip;
    if (c.simulated) SetAudioChipLibrary(&simulatedChip);
    {
      HeadsetSoundChip chip(0x0C76, 0x1630);
      EXPECT_EQ(chip.installed(), c.pulseTakesIt) << c.what;
      EXPECT_EQ(LoadConfLib() == &simulatedChip, c.simulated && !c.pulseTakesIt) << c.what;
      EXPECT_NE(LoadConfLib(), nullptr) << c.what;
    }
    EXPECT_EQ(LoadConfLib(), c.simulated ? &simulatedChip : nullptr) << c.what << ": restored";
    SetAudioChipLibrary(nullptr);
  }
}

}  // namespace

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "device/CHidTransport.h"
#include "device/light/LightEngine.h"
#include "device/light/LightFramePush.h"
#include "device/light/LightFrameSender.h"
#include "device/light/LightThread.h"
#include "tests/device/light/LightTestSupport.h"
#include "tests/support/FakeClockScope.h"

namespace {

using lighttest::Info;

// Everything that touches a running light engine at once: the clock moving,
// the UI changing modes, lists and per-key records and pushing frames, the
// shell's light synchronisation writing LEDs, and the device coming and going.
// Run under ThreadSanitizer, it shows the engine free of data races.
TEST(LightStress, EngineWhileEveryoneTouchesIt) {
  testsupport::FakeClockScope clock;
  for (LightKind kind : {LightKind::Keyboard, LightKind::Mouse, LightKind::MousePad}) {
    SCOPED_TRACE(int(kind));
    LedFrame frame;
    frame.Resize(170);
    LightEngine engine(kind, frame);
    CHidTransport transport;
    transport.SetOpen(1);
    LightThread thread(engine, transport);
    thread.StartLightThread();
    // No device behind the transport: every frame fails and the sender pauses.
    LightFrameSender sender(transport);
    const std::vector<uint8_t> keyLedMap(170, 1);
    KeyboardFrameState streaming;
    streaming.mode = 29;
    streaming.ledCount = 170;
    streaming.keyLedMap = keyLedMap;

    std::atomic<bool> done{false};
    std::thread ticker([&] {
      while (!done) {
        clock.AdvanceWithoutDispatch(16);
        std::this_thread::yield();
      }
    });
    std::thread sync([&] {
      for (uint32_t i = 0; !done; ++i) engine.SetLedColor(static_cast<int32_t>(i % 200), i);
    });
    std::thread link([&] {
      for (int i = 0; !done; ++i) {
        if (i % 3 == 0) transport.SetOpen(i % 2);
        else transport.SetLightSyncFlag(i % 2);
        std::this_thread::yield();
      }
    });

    LightEffectStep step;
    step.LEDREGMode = 4;
    step.LEDSpeed = 9;
    step.Time = 0;
    LightListEntry record;
    record.present = 1;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int i = 0; (i < 3000 || thread.PassCount() < 100) &&
                    std::chrono::steady_clock::now() < giveUp;
         ++i) {
      engine.SetLightInfo(Info(static_cast<uint8_t>(i % 32), static_cast<uint8_t>(i % 6),
                               static_cast<uint8_t>(i % 7), static_cast<uint8_t>(i % 2)));
      engine.RequestModeReset();
      if (i % 50 == 0) {
        step.LEDREGMode = static_cast<uint8_t>(i % 7);
        engine.SetEffectList(std::vector<LightEffectStep>(static_cast<size_t>(i % 4), step));
        record.LEDREGMode = static_cast<uint8_t>(i % 5);
        engine.SetKeyEffects(std::vector<LightListEntry>(static_cast<size_t>(i % 300), record));
      }
      PushLightFrame(frame, {}, 1);
      PushKeyboardLightFrame(frame, {}, streaming, sender);
      (void)engine.GetLedColor(i % 170);
    }
    done = true;
    ticker.join();
    sync.join();
    link.join();
    thread.StopLightThread();
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_GE(thread.PassCount(), 100u);
  }
}

}  // namespace

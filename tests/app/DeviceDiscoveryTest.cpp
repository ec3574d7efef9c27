// Device discovery and the device list with the real thread, transports,
// keyboard pages and firmware simulators over the simulated bus, on an
// offscreen main window with a fake clock.
#include <gmock/gmock.h>

#include <QImage>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <functional>
#include <span>
#include <thread>

#include "SimulatedWindowTest.h"
#include "controls/CDeviceKeyButtonUI.h"
#include "device/DeviceOptionTimers.h"
#include "device/tables/SupportedInterfaceTable.h"
#include "dui/layout/CTabLayoutUI.h"
#include "dui/window/CQtWindowHost.h"
#include "panels/CDeviceOptionUI.h"
#include "panels/PreviewClock.h"
#include "platform/hid/HidBus.h"
#include "sim/SimDevice.h"
#include "tests/support/AddedModelTable.h"
#include "tests/support/TickThreadDriver.h"

using namespace apptest;
using namespace DuiLib;
using sim::SimulatedKind;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// The program's window with a few look-ups of its device list.
class DiscoveryWnd : public CMainWnd {
 public:
  CQuillmarUSBDevice* Keyboard() {
    return KindPages(DEVKIND_KEYBOARD).empty() ? nullptr : KindPages(DEVKIND_KEYBOARD)[0];
  }
  CQuillmarUSBDevice* Mouse() {
    return KindPages(DEVKIND_MOUSE).empty() ? nullptr : KindPages(DEVKIND_MOUSE)[0];
  }
  int PositionOf(CQuillmarUSBDevice* page) {
    for (int i = 0; i < Devices().DeviceOptionCount(); ++i)
      if (Devices().DeviceOptionAt(i)->GetDevice() == page) return i;
    return -1;
  }
  CDeviceOptionUI* ItemOf(CQuillmarUSBDevice* page) {
    const int position = PositionOf(page);
    return position < 0 ? nullptr : Devices().DeviceOptionAt(position);
  }
  CDeviceOptionUI* KeyboardItem() { return ItemOf(Keyboard()); }
};

class DeviceDiscoveryTest : public SimulatedWindowTest<DiscoveryWnd> {
 protected:
  void TearDown() override {
    SimulatedWindowTest::TearDown();  // the discovery thread ends first
    if (!shippedModels_.empty()) SetModelsInUse(shippedModels_);
  }

  // Discovery and the simulators go by `models` until the test ends.
  void UseModels(std::span<const SupportedModel> models) {
    shippedModels_ = SetModelsInUse(models);
  }

  void Start(const std::vector<SimulatedKind>& kinds,
             const std::function<void()>& beforeWindow = {}) {
    devices.reset();  // it puts the previous bus back
    devices = std::make_unique<sim::SimulatedDevices>(kinds, "");
    if (beforeWindow) beforeWindow();
    ASSERT_NO_FATAL_FAILURE(CreateMainWindow());
    SkipEndSessionPauses(*window);
  }

  // Serves the window a little longer, for messages that should not come.
  void Settle() {
    for (int i = 0; i < 50; ++i) {
      platform::ProcessPendingMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // The arrival, removal and loss messages the device list handled: each
  // handler traces a line of its kind.
  size_t Arrived(const char* kind = "键盘") { return trace.Count(std::string("添加一个") + kind); }
  size_t Removed(const char* kind = "键盘") { return trace.Count(std::string("删除一个") + kind); }
  // The removal and loss lines in their order ("lost" only for a device's
  // command interface).
  std::vector<std::string> Losses() {
    std::vector<std::string> lines;
    for (const std::string& record : trace.records()) {
      if (record.find("删除一个") != std::string::npos) lines.push_back("removed");
      if (record.find("设备丢失") != std::string::npos) lines.push_back("lost");
    }
    return lines;
  }
  bool LinkDropped() { return trace.Contains("2.4gcesvdfherhue"); }
  // Steps the clock 100 ms at a time, serving the window, until `done` holds.
  bool StepUntil(const std::function<bool()>& done) {
    for (int step = 0; step < 400 && !done(); ++step) {
      clock->Advance(100);
      Settle();
    }
    return done();
  }
  CControlUI* Find(const char* name) { return window->GetPaintManager().FindControl(name); }
  int TabOf(const char* name) {
    auto* tabs = dynamic_cast<CTabLayoutUI*>(Find(name));
    return tabs ? tabs->GetCurSel() : -2;
  }
  sim::SimDevice& Keyboard() { return *devices->Find(SimulatedKind::Keyboard); }
  platform::hid::SimulatedBus& Bus() { return devices->bus(); }

 private:
  std::span<const SupportedModel> shippedModels_;
};

// The device bar names each kind in the current language, not by its folder name.
TEST_F(DeviceDiscoveryTest, DeviceBarNamesFollowTheLanguage) {
  Start({});
  const struct {
    int language;
    std::vector<std::string> names;  // mouse, keyboard, mouse pad, headset
  } rows[] = {
      {1, {"Mouse", "Keyboard", "Mouse pad", "Headset"}},
      {0, {"Миша", "Клавіатура", "Килимок для миші", "Гарнітура"}},
      {3, {"鼠标", "键盘", "鼠标垫", "耳机"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.language);
    window->ApplyLanguage(row.language);
    std::vector<std::string> names;
    for (int i = 0; i < window->Devices().DeviceOptionCount(); ++i)
      names.push_back(window->Devices()
                          .DeviceOptionAt(i)
                          ->FindSubControl("device_select_name")
                          ->GetText()
                          .str());
    EXPECT_EQ(names, row.names);
  }
}

TEST_F(DeviceDiscoveryTest, NoDeviceActivatesOnceAndShowsTheNoDeviceView) {
  Start({});
  ASSERT_TRUE(PumpUntil([&] { return trace.Count("软件标示 ") >= 1; }));
  Settle();
  EXPECT_EQ(trace.Count("软件标示 "), 1u);
  EXPECT_TRUE(window->IsWindowVisible());
  ASSERT_NE(Find("No_device_Link"), nullptr);
  EXPECT_TRUE(Find("No_device_Link")->IsVisible());
  EXPECT_FALSE(Find("device_power_switch")->IsVisible());  // no battery strip without a device
  EXPECT_EQ(TabOf("device_switch"), 0);
  EXPECT_EQ(TabOf("device_power_switch"), 0);
  EXPECT_EQ(window->GetSelectedDevice(), nullptr);
  EXPECT_FALSE(trace.Contains("添加一个"));
  EXPECT_FALSE(trace.Contains("删除一个"));
}

TEST_F(DeviceDiscoveryTest, PlugUnplugAndReplugGiveOneMessagePerInterfaceLossesInEntryOrder) {
  Start({SimulatedKind::Keyboard});
  // Consumer and command interfaces (entries 1 and 0); the boot interface
  // matches no row.
  ASSERT_TRUE(PumpUntil([&] { return Arrived() >= 2; }));
  Settle();
  EXPECT_EQ(Arrived(), 2u);
  CQuillmarUSBDevice* page = window->Keyboard();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->commandTransport.IsOpen());
  EXPECT_TRUE(page->notifyTransport.IsOpen());
  EXPECT_EQ(window->GetSelectedDevice(), page);
  EXPECT_FALSE(Find("No_device_Link")->IsVisible());
  EXPECT_TRUE(Find("device_power_switch")->IsVisible());
  EXPECT_EQ(window->DeviceEntries()[0].connected.load(), 1);
  EXPECT_EQ(window->DeviceEntries()[1].connected.load(), 1);

  trace.Clear();
  Keyboard().Unplug();
  ASSERT_TRUE(PumpUntil([&] { return Removed() >= 2; }));
  Settle();
  // Entry 0 first: its loss is the command interface's.
  EXPECT_THAT(Losses(), ElementsAre("removed", "lost", "removed"));
  EXPECT_EQ(window->DeviceEntries()[0].connected.load(), 0);
  EXPECT_EQ(window->DeviceEntries()[1].connected.load(), 0);
  EXPECT_FALSE(page->commandTransport.IsOpen());
  EXPECT_FALSE(page->notifyTransport.IsOpen());
  EXPECT_FALSE(window->KeyboardItem()->IsOptionVisible());
  EXPECT_TRUE(Find("No_device_Link")->IsVisible());
  EXPECT_FALSE(Find("device_power_switch")->IsVisible());
  EXPECT_EQ(window->GetSelectedDevice(), nullptr);

  trace.Clear();
  Keyboard().Replug();
  ASSERT_TRUE(PumpUntil([&] { return Arrived() >= 2; }));
  Settle();
  EXPECT_EQ(Arrived(), 2u);
  EXPECT_TRUE(page->commandTransport.IsOpen());
  EXPECT_TRUE(page->notifyTransport.IsOpen());
  EXPECT_EQ(window->GetSelectedDevice(), page);
}

// A model added to the table as one row of an existing kind is found by
// discovery and connects on a page of its own, asked for by its name alone.
TEST_F(DeviceDiscoveryTest, AddedModelRowConnectsByItsNameAlone) {
  UseModels(testsupport::kModelsWithAddedModel);
  Start(sim::ParseSimulateSetting(testsupport::kAddedModel.displayName));
  ASSERT_TRUE(PumpUntil([&] { return Arrived() >= 2; }));
  Settle();
  EXPECT_EQ(Arrived(), 2u);
  ASSERT_EQ(window->KindPages(DEVKIND_KEYBOARD).size(), 2u) << "the shipped model's and its own";
  CQuillmarUSBDevice* page = window->KindPages(DEVKIND_KEYBOARD)[1];
  EXPECT_EQ(page->GetMatchEntry().productId, testsupport::kAddedModel.productId);
  EXPECT_TRUE(page->commandTransport.IsOpen());
  EXPECT_TRUE(page->notifyTransport.IsOpen());
  EXPECT_EQ(window->GetSelectedDevice(), page);
  EXPECT_FALSE(Find("No_device_Link")->IsVisible());
}

// A keyboard added with its receiver, the receiver alone plugged in: one page,
// keyed by the cable's row, connects through the receiver and shows, and no
// retry makes another; the cable then takes the same page and, pulled, leaves
// it on the receiver.
TEST_F(DeviceDiscoveryTest, AddedTwinKeepsOnePageWhicheverLinkArrives) {
  using testsupport::kAddedTwinCable;
  UseModels(testsupport::kModelsWithAddedTwins);
  const std::vector<SimulatedKind> kinds = sim::ParseSimulateSetting(
      std::string(kAddedTwinCable.displayName) + "," + testsupport::kAddedTwinReceiver.displayName);
  ASSERT_EQ(kinds.size(), 2u);
  sim::SimDevice* twin = nullptr;
  Start(kinds, [&] {
    twin = devices->Find(kinds[0]);
    Bus().Unplug(twin->cableInterfaceId());
  });
  const std::vector<CQuillmarUSBDevice*>& pages = window->KindPages(DEVKIND_KEYBOARD);
  ASSERT_TRUE(PumpUntil([&] { return Arrived() >= 2; }));
  ASSERT_EQ(pages.size(), 2u) << "the shipped model's and the added one's";
  CQuillmarUSBDevice* page = pages[1];
  CDeviceOptionUI* item = window->ItemOf(page);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(page->GetMatchEntry().productId, kAddedTwinCable.productId);
  EXPECT_TRUE(page->commandTransport.IsOpen());
  EXPECT_EQ(page->commandTransport.linkMode.load(), 1);
  EXPECT_NE(page->notifyTransport.linkMode.load(), 0);
  ASSERT_TRUE(StepUntil([&] { return item->IsOptionVisible(); }));
  EXPECT_EQ(window->GetSelectedDevice(), page);
  EXPECT_FALSE(window->KeyboardItem()->IsOptionVisible()) << "the shipped keyboard's item";
  EXPECT_FALSE(twin->Commands().empty());
  for (int step = 0; step < 20; ++step) {
    clock->Advance(100);
    Settle();
  }
  EXPECT_EQ(Arrived(), 2u);
  EXPECT_EQ(pages.size(), 2u);

  trace.Clear();
  Bus().Replug(twin->cableInterfaceId());
  ASSERT_TRUE(PumpUntil([&] { return Arrived() >= 2; }));
  Settle();
  EXPECT_EQ(pages.size(), 2u);
  EXPECT_TRUE(page->commandTransport.IsOpen());
  EXPECT_EQ(page->commandTransport.linkMode.load(), 0);
  EXPECT_TRUE(item->IsOptionVisible());
  EXPECT_EQ(window->GetSelectedDevice(), page);

  trace.Clear();
  Bus().Unplug(twin->cableInterfaceId());
  ASSERT_TRUE(PumpUntil([&] { return Removed() >= 2; }));
  Settle();
  EXPECT_EQ(pages.size(), 2u);
  EXPECT_TRUE(page->commandTransport.IsOpen());
  EXPECT_EQ(page->commandTransport.linkMode.load(), 1);
  EXPECT_TRUE(item->IsOptionVisible());
  EXPECT_EQ(window->GetSelectedDevice(), page);
  EXPECT_EQ(Arrived(), 0u);
}

// The cable pulled while the receiver stays moves the page to the receiver;
// the cable back moves it to the cable and tells the window.
TEST_F(DeviceDiscoveryTest, CableAndReceiverSwitchTheLink) {
  Start({SimulatedKind::Keyboard, SimulatedKind::KeyboardReceiver});
  ASSERT_TRUE(PumpUntil([&] { return Arrived() >= 4; }));
  Settle();
  EXPECT_EQ(Arrived(), 4u);
  for (size_t entry = 0; entry < 4; ++entry)
    EXPECT_EQ(window->DeviceEntries()[entry].connected.load(), 1) << entry;
  CQuillmarUSBDevice* page = window->Keyboard();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->commandTransport.linkMode.load(), 0);
  EXPECT_EQ(page->commandTransport.GetChunkSize(), 56);

  trace.Clear();
  Bus().Unplug(Keyboard().cableInterfaceId());
  ASSERT_TRUE(PumpUntil([&] { return Removed() >= 2; }));
  Settle();
  EXPECT_THAT(Losses(), ElementsAre("removed", "lost", "removed"));
  EXPECT_TRUE(page->commandTransport.IsOpen());
  EXPECT_EQ(page->commandTransport.linkMode.load(), 1);
  EXPECT_EQ(page->commandTransport.GetChunkSize(), 24);
  EXPECT_TRUE(window->KeyboardItem()->IsOptionVisible());

  trace.Clear();
  Bus().Replug(Keyboard().cableInterfaceId());
  ASSERT_TRUE(PumpUntil([&] { return Arrived() >= 2; }));
  Settle();
  EXPECT_EQ(Arrived(), 2u);
  EXPECT_FALSE(LinkDropped());
  EXPECT_TRUE(window->KeyboardItem()->IsOptionVisible());
  EXPECT_EQ(page->commandTransport.linkMode.load(), 0);
  EXPECT_EQ(page->commandTransport.GetChunkSize(), 56);
  EXPECT_TRUE(page->commandTransport.IsOpen());
}

// The switch to the receiver frames the connection's reads in a session of
// its own: every session begun there is ended, and the device is left out of
// one, for the keyboard (switched at once) and the mouse (after its link query).
TEST_F(DeviceDiscoveryTest, TheSwitchToTheReceiverEndsEverySessionItBegins) {
  constexpr uint8_t kBegin = 0x01, kEnd = 0x02, kKeyTableRead = 0x07;
  struct Case {
    const char* name;
    SimulatedKind cable;
    SimulatedKind receiver;
    const char* kindTrace;
  };
  for (const Case& row : {Case{"keyboard", SimulatedKind::Keyboard, SimulatedKind::KeyboardReceiver, "键盘"},
                          Case{"mouse", SimulatedKind::Mouse, SimulatedKind::MouseReceiver, "鼠标"}}) {
    SCOPED_TRACE(row.name);
    Destroy();
    Start({row.cable, row.receiver});
    ASSERT_TRUE(PumpUntil([&] { return Arrived(row.kindTrace) >= 4; }));
    clock->Advance(500);  // the cable's connect timer has run
    Settle();
    sim::SimDevice& device = *devices->Find(row.cable);
    CQuillmarUSBDevice* page = row.cable == SimulatedKind::Keyboard ? window->Keyboard() : window->Mouse();
    ASSERT_NE(page, nullptr);
    device.ClearRequests();
    trace.Clear();
    Bus().Unplug(device.cableInterfaceId());
    ASSERT_TRUE(PumpUntil([&] { return Removed(row.kindTrace) >= 2; }));
    // The connection's reads on the new link include the key table's.
    ASSERT_TRUE(StepUntil([&] {
      const std::vector<uint8_t> sent = device.Commands();
      return std::find(sent.begin(), sent.end(), kKeyTableRead) != sent.end();
    }));
    Settle();
    EXPECT_EQ(page->commandTransport.linkMode.load(), 1);
    const std::vector<uint8_t> sent = device.Commands();
    const auto begun = std::count(sent.begin(), sent.end(), kBegin);
    EXPECT_GE(begun, 2) << "the switch's own and the table read's";
    EXPECT_EQ(std::count(sent.begin(), sent.end(), kEnd), begun);
    EXPECT_FALSE(device.InSession());
  }
}

// The cable pulled while the switch to the receiver cannot finish: a receiver
// that refuses to open gives its claim back and is offered again on the retry
// period (traced once); one that does not reach its mouse yet keeps its claim,
// runs out its link queries on their timer and leaves the link watch to find
// the mouse. Either way the mouse comes back through the receiver without a
// replug.
TEST_F(DeviceDiscoveryTest, FailedSwitchToTheReceiverRecoversWithoutAReplug) {
  constexpr size_t kReceiverEntry = 6;
  struct Case {
    const char* name;
    bool refuseOpen;
  };
  for (const Case& row :
       {Case{"receiver refuses to open", true}, Case{"mouse out of the receiver's range", false}}) {
    SCOPED_TRACE(row.name);
    Destroy();
    Start({SimulatedKind::Mouse, SimulatedKind::MouseReceiver});
    ASSERT_TRUE(PumpUntil([&] { return Arrived("鼠标") >= 4; }));
    clock->Advance(500);  // the cable's connect timer has run
    Settle();
    sim::SimDevice& mouse = *devices->Find(SimulatedKind::Mouse);
    CQuillmarUSBDevice* page = window->Mouse();
    CDeviceOptionUI* item = window->ItemOf(page);
    ASSERT_TRUE(item->IsOptionVisible());
    if (row.refuseOpen)
      Bus().RefuseWriteOpens(mouse.receiverInterfaceId(), true);
    else
      mouse.SetInRange(false);
    trace.Clear();
    Bus().Unplug(mouse.cableInterfaceId());
    ASSERT_TRUE(PumpUntil([&] { return Removed("鼠标") >= 2; }));

    if (row.refuseOpen) {
      EXPECT_FALSE(page->commandTransport.IsOpen());
      EXPECT_FALSE(item->IsOptionVisible());
      // The receiver's command entry offered again and refused, twice.
      ASSERT_TRUE(StepUntil([&] { return Arrived("鼠标") >= 2; }));
      EXPECT_FALSE(page->commandTransport.IsOpen());
      EXPECT_EQ(trace.Count("cannot open"), 1u) << "traced once, not per retry";
      EXPECT_TRUE(Find("No_device_Link")->IsVisible());
      Bus().RefuseWriteOpens(mouse.receiverInterfaceId(), false);
    } else {
      ASSERT_TRUE(StepUntil([&] { return LinkDropped(); }));
      EXPECT_EQ(trace.Count("获取2.4G模式失败"), 25u);
      EXPECT_EQ(trace.Count("获取2") - trace.Count("获取2.4G模式失败"), 1u);
      EXPECT_FALSE(item->IsOptionVisible());
      EXPECT_EQ(window->DeviceEntries()[kReceiverEntry].connected.load(), 1);
      mouse.SetInRange(true);
    }
    ASSERT_TRUE(StepUntil([&] { return item->IsOptionVisible(); }));
    EXPECT_EQ(window->DeviceEntries()[kReceiverEntry].connected.load(), 1);
    EXPECT_TRUE(page->commandTransport.IsOpen());
    EXPECT_EQ(page->commandTransport.linkMode.load(), 1);
    EXPECT_EQ(window->GetSelectedDevice(), page);
    EXPECT_FALSE(Find("No_device_Link")->IsVisible());
  }
}

// Wired: the connect timer connects at once, the preview runs every 10 ms,
// and neither the status read nor the link watch is armed.
TEST_F(DeviceDiscoveryTest, WiredKeyboardTimers) {
  Start({SimulatedKind::Keyboard});
  ASSERT_TRUE(PumpUntil([&] { return Arrived() >= 2; }));
  CDeviceOptionUI* item = window->KeyboardItem();
  CPaintManagerUI& manager = window->GetPaintManager();
  EXPECT_TRUE(manager.HasTimer(item, TIMER_DEVICE_CONNECTED));
  clock->Advance(500);
  EXPECT_FALSE(manager.HasTimer(item, TIMER_DEVICE_CONNECTED));
  EXPECT_TRUE(manager.HasTimer(item, TIMER_PUSH_LIGHT_FRAME));  // the first frame in 5 ms
  EXPECT_FALSE(manager.HasTimer(item, TIMER_READ_STATUS));
  EXPECT_FALSE(manager.HasTimer(item, TIMER_LINK_STATUS));
  // Then every 10 ms on the shared preview clock, which rides on its only member.
  for (int i = 0; i < 5; ++i) {
    clock->Advance(10);
    EXPECT_TRUE(PreviewClock::IsMember(item));
    EXPECT_TRUE(manager.HasTimer(item, PreviewClock::kTimerId));
  }
  EXPECT_FALSE(LinkDropped());
  EXPECT_EQ(Arrived(), 2u);
  EXPECT_EQ(Removed(), 0u);
}

// The selected keyboard's key picture shows its light on screen: the preview
// timer repaints the keys whose light changed, and only while the pointer is
// over the window. The simulated keyboard leaves the factory in the wave,
// multicolour, so a lit key is far from the grey of an unlit one.
TEST_F(DeviceDiscoveryTest, SelectedKeyboardPreviewReachesTheScreen) {
  Start({SimulatedKind::Keyboard});
  ASSERT_TRUE(PumpUntil([&] { return Arrived() >= 2; }));
  CQuillmarUSBDevice* page = window->Keyboard();
  auto* key = dynamic_cast<CDeviceKeyButtonUI*>(page->FindSubControl("key_30"));
  ASSERT_NE(key, nullptr);
  CQtWindowHost* host = CQtWindowHost::FromHWND(hwnd);
  ASSERT_NE(host, nullptr);
  // The key as the window last painted it, not as a fresh paint would draw it.
  const auto onScreen = [&] {
    QWindow* qwindow = host->GetQWindow();
    const QImage shot = qwindow->screen()->grabWindow(qwindow->winId()).toImage();
    const RECT r = key->GetPos();
    const double scale = host->Scale() * shot.devicePixelRatio();
    long red = 0, green = 0, blue = 0, count = 0;
    for (int y = int(r.top * scale); y < int(r.bottom * scale); ++y) {
      for (int x = int(r.left * scale); x < int(r.right * scale); ++x) {
        const QRgb pixel = shot.pixel(x, y);
        red += qRed(pixel), green += qGreen(pixel), blue += qBlue(pixel), ++count;
      }
    }
    return count == 0 ? QColor() : QColor(int(red / count), int(green / count), int(blue / count));
  };
  const auto step = [&] {
    clock->Advance(10);
    Settle();
  };

  clock->Advance(500);  // connects and starts the light thread
  ASSERT_TRUE(page->commandTransport.IsOpen());
  for (int frame = 0; frame < 60 && onScreen().hsvSaturation() < 60; ++frame) step();
  EXPECT_GE(onScreen().hsvSaturation(), 60) << "the key keeps its unlit look";

  // Pointer away: the keys get no frames and the screen keeps its last picture.
  page->SetPointerOverWindow(0);
  step();
  const QColor held = onScreen();
  const uint32_t light = key->GetLightColor();
  for (int frame = 0; frame < 30; ++frame) step();
  EXPECT_EQ(key->GetLightColor(), light);
  EXPECT_EQ(onScreen(), held);
  EXPECT_EQ(PreviewClock::ArmedMs(), PreviewClock::kIdleTickMs) << "nobody looks: the idle pace";

  // A function tab or a device chosen may show a preview again: the idle
  // clock wakes at once (and idles again when nobody looks after all).
  const std::function<void()> wakes[] = {[&] { window->SelectDevicePage(1); },
                                         [&] { window->OnDeviceOptionSelected(); }};
  for (const auto& wake : wakes) {
    wake();
    EXPECT_EQ(PreviewClock::ArmedMs(), PreviewClock::kTickMs);
    step();
    EXPECT_EQ(PreviewClock::ArmedMs(), PreviewClock::kIdleTickMs);
  }

  // Back: the idle clock looks in within 100 ms and asks the light passes
  // for frames again (none ran meanwhile); a new frame follows.
  page->SetPointerOverWindow(1);
  for (int frame = 0; frame < 20 && onScreen() == held; ++frame) step();
  EXPECT_NE(onScreen(), held);
}

// The window repaints for a frame that changed a key's light, in the preview
// tick itself, and then only around that key; a preview tick without a new
// frame paints nothing. Time stands
// still on the fake clock, so no light pass runs and the test's LEDs are the
// only new frames; the preview clock is ticked as its timer would.
TEST_F(DeviceDiscoveryTest, PreviewRepaintsOnlyKeysANewFrameChanged) {
  Start({SimulatedKind::Keyboard});
  ASSERT_TRUE(PumpUntil([&] { return Arrived() >= 2; }));
  CQuillmarUSBDevice* page = window->Keyboard();
  CQtWindowHost* host = CQtWindowHost::FromHWND(hwnd);
  ASSERT_NE(host, nullptr);
  clock->Advance(500);  // connects and starts the light passes
  clock->Advance(10);   // the first preview frame joins the preview clock
  ASSERT_TRUE(page->commandTransport.IsOpen());
  ASSERT_TRUE(PreviewClock::IsMember(window->KeyboardItem()));
  ASSERT_NE(PreviewClock::ArmedMs(), 0u);
  ASSERT_NE(page->GetLightThread(), nullptr);
  testsupport::TickThreadDriver<const LightThread> passes(*page->GetLightThread(), *clock);
  ASSERT_TRUE(passes.Settle());  // no pass runs until the clock moves
  // One preview interval at whatever pace the clock runs, then its frame painted.
  const auto interval = [&] {
    for (UINT ms = 0; ms < PreviewClock::kPreviewTickMs; ms += PreviewClock::ArmedMs())
      PreviewClock::Tick();
  };
  const auto painted = [&] { return PumpUntil([&] { return !host->RepaintPending(); }); };
  interval();
  ASSERT_TRUE(painted());  // the last frame of the passes
  const std::vector<CDeviceKeyButtonUI*>& keys = page->GetPreviewButtons();
  // Sets LEDs to new colours and returns the keys whose light then changed
  // after one interval.
  const auto newFrame = [&](std::initializer_list<int> leds) {
    std::vector<uint32_t> lights;
    for (const CDeviceKeyButtonUI* key : keys) lights.push_back(key->GetLightColor());
    for (const int led : leds) page->SetLedColor(led, 0xFF000000u | ~page->GetLedColor(led));
    interval();
    std::vector<QRect> changed;
    for (size_t i = 0; i < keys.size(); ++i) {
      const RECT rc = keys[i]->GetPos();
      if (keys[i]->GetLightColor() != lights[i])
        changed.push_back(QRect(QPoint(rc.left, rc.top), QPoint(rc.right - 1, rc.bottom - 1)));
    }
    return changed;
  };

  const int frames = host->PaintCount();
  for (int i = 0; i < 3; ++i) interval();
  EXPECT_FALSE(host->RepaintPending()) << "a tick without a new frame";
  EXPECT_EQ(host->PaintCount(), frames);

  const std::vector<QRect> one = newFrame({0});
  ASSERT_EQ(one.size(), 1u);
  EXPECT_FALSE(host->RepaintPending()) << "painted in the tick's own wake-up";
  EXPECT_EQ(host->PaintCount(), frames + 1);
  // The key, rounded out to whole device pixels and back to layout units.
  const QRegion repainted = host->LastPaintedRegion();
  EXPECT_TRUE((QRegion(one[0]) - repainted).isEmpty());
  EXPECT_TRUE((repainted - QRegion(one[0].adjusted(-1, -1, 1, 1))).isEmpty());

  // Two keys in one frame: one repaint covering both.
  const std::vector<QRect> two = newFrame({0, static_cast<int>(keys.size()) - 1});
  ASSERT_EQ(two.size(), 2u);
  ASSERT_TRUE(painted());
  EXPECT_EQ(host->PaintCount(), frames + 2);
  for (const QRect& rect : two) EXPECT_TRUE((QRegion(rect) - host->LastPaintedRegion()).isEmpty());
}

// Through the receiver with the keyboard switched off: the item stays
// hidden, the connect timer asks again every 3000 ms without a message; once
// on, one message with lParam 1 shows the item.
TEST_F(DeviceDiscoveryTest, ReceiverKeyboardSwitchedOffRetriesUntilItAnswers) {
  Start({SimulatedKind::KeyboardReceiver});
  devices->Find(SimulatedKind::KeyboardReceiver)->SetInRange(false);
  ASSERT_TRUE(PumpUntil([&] { return Arrived() >= 2; }));
  EXPECT_EQ(window->DeviceEntries()[2].connected.load(), 1);
  EXPECT_EQ(window->DeviceEntries()[3].connected.load(), 1);
  CDeviceOptionUI* item = window->KeyboardItem();
  CPaintManagerUI& manager = window->GetPaintManager();
  EXPECT_FALSE(item->IsOptionVisible());
  trace.Clear();
  clock->Advance(500);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(manager.HasTimer(item, TIMER_DEVICE_CONNECTED));
    clock->Advance(3000);
  }
  EXPECT_FALSE(trace.Contains("添加一个"));
  EXPECT_FALSE(trace.Contains("删除一个"));
  EXPECT_FALSE(LinkDropped());
  EXPECT_FALSE(item->IsOptionVisible());

  devices->Find(SimulatedKind::KeyboardReceiver)->SetInRange(true);
  clock->Advance(3000);
  EXPECT_TRUE(item->IsOptionVisible());
  EXPECT_EQ(window->GetSelectedDevice(), window->Keyboard());
  EXPECT_TRUE(manager.HasTimer(item, TIMER_PUSH_LIGHT_FRAME));
  EXPECT_TRUE(manager.HasTimer(item, TIMER_LINK_STATUS));
}

// The first device to arrive is selected, a later one only shown; previous
// and next stop at the ends; losing the selected device selects the first
// other visible one, losing the last shows the no-device view.
TEST_F(DeviceDiscoveryTest, SelectionFollowsArrivalsLossesAndTheArrows) {
  Start({SimulatedKind::Keyboard, SimulatedKind::Mouse});
  ASSERT_NE(window->Mouse(), nullptr);
  CQuillmarUSBDevice* keyboard = window->Keyboard();
  CQuillmarUSBDevice* mouse = window->Mouse();
  ASSERT_TRUE(PumpUntil(
      [&] { return keyboard->commandTransport.IsOpen() && mouse->commandTransport.IsOpen(); }));
  EXPECT_EQ(window->GetSelectedDevice(), keyboard);
  EXPECT_LT(window->PositionOf(mouse), window->PositionOf(keyboard));
  EXPECT_EQ(window->Devices().GetSelectedPosition(), window->PositionOf(keyboard));
  EXPECT_EQ(window->Devices().GetSelectedDeviceType(), 1);

  window->SelectNextDevice();  // the keyboard is last
  EXPECT_EQ(window->GetSelectedDevice(), keyboard);
  window->SelectPreviousDevice();
  EXPECT_EQ(window->GetSelectedDevice(), mouse);
  EXPECT_EQ(window->Devices().GetSelectedDeviceType(), 2);
  window->SelectPreviousDevice();  // the mouse is first
  EXPECT_EQ(window->GetSelectedDevice(), mouse);
  window->SelectNextDevice();
  EXPECT_EQ(window->GetSelectedDevice(), keyboard);

  Keyboard().Unplug();
  ASSERT_TRUE(PumpUntil([&] { return !keyboard->commandTransport.IsOpen(); }));
  EXPECT_EQ(window->GetSelectedDevice(), mouse);
  EXPECT_FALSE(Find("No_device_Link")->IsVisible());
  devices->Find(SimulatedKind::Mouse)->Unplug();
  ASSERT_TRUE(PumpUntil([&] { return !mouse->commandTransport.IsOpen(); }));
  EXPECT_EQ(window->GetSelectedDevice(), nullptr);
  EXPECT_TRUE(Find("No_device_Link")->IsVisible());
}

// A command interface the user may not write to is not taken: no item shows,
// the entry is freed and the open tried again on the retry period, and it is
// taken once it opens.
TEST_F(DeviceDiscoveryTest, RefusedOpenFreesTheClaimAndIsRetried) {
  Start({SimulatedKind::Keyboard},
        [&] { Bus().RefuseWriteOpens(Keyboard().cableInterfaceId(), true); });
  // The thread frees the entry once the refusal has reached it.
  ASSERT_TRUE(PumpUntil([&] {
    return trace.Contains("device list: cannot open") &&
           window->DeviceEntries()[0].connected.load() == 0;
  }));
  EXPECT_FALSE(window->KeyboardItem()->IsOptionVisible());
  EXPECT_TRUE(Find("No_device_Link")->IsVisible());
  EXPECT_FALSE(window->Keyboard()->commandTransport.IsOpen());

  // Offered again on the retry period, and refused again.
  const size_t offered = Arrived();
  ASSERT_TRUE(StepUntil([&] { return Arrived() > offered; }));
  EXPECT_FALSE(window->Keyboard()->commandTransport.IsOpen());
  EXPECT_EQ(trace.Count("device list: cannot open"), 1u) << "traced once, not per retry";
  Bus().RefuseWriteOpens(Keyboard().cableInterfaceId(), false);
  ASSERT_TRUE(StepUntil([&] { return window->Keyboard()->commandTransport.IsOpen(); }));
  EXPECT_EQ(window->DeviceEntries()[0].connected.load(), 1);
  EXPECT_TRUE(window->Keyboard()->commandTransport.IsOpen());
  EXPECT_TRUE(window->KeyboardItem()->IsOptionVisible());
  EXPECT_FALSE(Find("No_device_Link")->IsVisible());
}

// A bounded join with the thread waiting, and with its send in flight: the
// window goes while the thread waits for it to take an arrival.
TEST_F(DeviceDiscoveryTest, ShutDownJoinsTheThreadWaitingOrSending) {
  Start({});
  ASSERT_TRUE(PumpUntil([&] { return trace.Count("软件标示 ") >= 1; }));
  Destroy();
  EXPECT_TRUE(trace.Contains("抓取设备线程设定退出"));
  EXPECT_FALSE(trace.Contains("超时"));

  trace.Clear();
  Start({SimulatedKind::Keyboard});
  // No pumping: the thread's first arrival waits for the UI thread.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (window->DeviceEntries()[0].connected.load() == 0 &&
         window->DeviceEntries()[1].connected.load() == 0 &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  Destroy();
  EXPECT_TRUE(trace.Contains("抓取设备线程设定退出"));
  EXPECT_FALSE(trace.Contains("超时"));
}

}  // namespace

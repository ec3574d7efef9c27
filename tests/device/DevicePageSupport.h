#pragma once

#include <string>
#include <thread>
#include <vector>

#include "controls/RegisterControls.h"
#include "device/CQuillmarUSBDevice.h"
#include "device/ILightControl.h"
#include "dui/core/CDialogBuilder.h"
#include "dui/core/CPaintManagerUI.h"
#include "platform/clock/Clock.h"

namespace devicetest {

// A device class as the device issues write them: its hooks record what
// reached them and on which thread; its destructor stops its readers.
class TestDevice : public CQuillmarUSBDevice {
 public:
  struct KeyEvent {
    int key;
    int action;
    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
  };
  struct ProfileChange {
    int profile;
    int value;
    friend bool operator==(const ProfileChange&, const ProfileChange&) = default;
  };

  ~TestDevice() override { StopNotificationReaders(); }

  void OnDeviceKeyEvent(int key, int action) override {
    keyEvents.push_back({key, action});
    hookThreads.push_back(std::this_thread::get_id());
  }
  void OnMouseLightEvent() override {
    ++mouseLights;
    hookThreads.push_back(std::this_thread::get_id());
  }
  void StoreHardwareProfile(int profile, int value) override {
    profiles.push_back({profile, value});
    hookThreads.push_back(std::this_thread::get_id());
  }
  void RefreshPage() override { ++refreshes; }

  // The protected state a test looks at.
  const std::vector<DuiLib::CDeviceKeyButtonUI*>& KeyButtons() const { return keyButtons; }
  const std::vector<DuiLib::CDeviceKeyButtonUI*>& LightButtons() const { return lightButtons; }
  void InstallLightEngine() {
    lightEngine = std::make_unique<LightEngine>(LightKind::Mouse, ledColors);
  }
  LightEngine* Engine() { return lightEngine.get(); }
  int SelectedKey() const { return selectedKey; }
  int SelectedSecondKey() const { return selectedSecondKey; }
  int KeyCount() const { return keyCount; }
  int LightListIndexMember() const { return lightListIndex; }
  void SetLightPanel(DuiLib::CControlUI* panel) { lightPanel = panel; }

  std::vector<KeyEvent> keyEvents;
  std::vector<ProfileChange> profiles;
  std::vector<std::thread::id> hookThreads;
  int mouseLights = 0;
  int refreshes = 0;
};

// The device's tab button: it records its timer ticks with their time.
class TabButton : public DuiLib::CControlUI {
 public:
  LPCTSTR GetClass() const override { return "TestTabButton"; }
  void DoEvent(DuiLib::TEventUI& event) override {
    if (event.Type == DuiLib::UIEVENT_TIMER) {
      ticks.push_back({static_cast<uint32_t>(event.wParam), platform::CurrentClock().NowMs()});
      GetManager()->KillTimer(this, static_cast<UINT>(event.wParam));
      return;
    }
    CControlUI::DoEvent(event);
  }
  struct Tick {
    uint32_t id;
    uint64_t atMs;
  };
  std::vector<Tick> ticks;
};

// A lighting panel that keeps the record it shows.
class LightPanel : public DuiLib::CControlUI, public ILightControl {
 public:
  void* GetInterface(const DuiLib::CDuiString& name) override {
    if (name == ILightControl::kInterfaceName) return static_cast<ILightControl*>(this);
    return CControlUI::GetInterface(name);
  }
  void SetAudioLightInfo(const AudioLightInfo& info) override { shown = info; }
  AudioLightInfo GetAudioLightInfo(int takeColourButton) override {
    lastFlag = takeColourButton;
    return shown;
  }
  AudioLightInfo shown{};
  int lastFlag = -1;
};

class Callback : public DuiLib::IDialogBuilderCallback {
 public:
  DuiLib::CControlUI* CreateControl(LPCTSTR tag) override {
    const std::string name = tag;
    if (name == "TestDevice") return new TestDevice;
    if (name == "TestTabButton") return new TabButton;
    return DuiLib::CreateCustomControl(tag);
  }
};

// A window-less tree built from markup whose device page is named "page".
class PageTree {
 public:
  explicit PageTree(const std::string& markup) {
    DuiLib::RegisterCustomControls();
    DuiLib::CDialogBuilder builder;
    root = builder.Create(DuiLib::CDuiString(markup), nullptr, &callback, &manager);
    if (root != nullptr) manager.AttachDialog(root);
    device = dynamic_cast<TestDevice*>(manager.FindControl("page"));
    tab = dynamic_cast<TabButton*>(manager.FindControl("tab"));
  }
  template <typename T = DuiLib::CControlUI>
  T* Find(const char* name) {
    return dynamic_cast<T*>(manager.FindControl(name));
  }

  Callback callback;
  DuiLib::CPaintManagerUI manager;
  DuiLib::CControlUI* root = nullptr;
  TestDevice* device = nullptr;
  TabButton* tab = nullptr;
};

}  // namespace devicetest

#include "app/Startup.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/BusNameHeldNotice.h"
#include "app/CMainWnd.h"
#include "app/CMsgWnd.h"
#include "app/HeadsetSoundChip.h"
#include "app/StartNotices.h"
#include "controls/RegisterControls.h"
#include "device/RegisterDevicePages.h"
#include "device/tables/SupportedModelTable.h"
#include "dui/core/CControlFactory.h"
#include "dui/core/CPaintManagerUI.h"
#include "dui/core/CResourceManager.h"
#include "dui/render/FontResource.h"
#include "dui/window/CQtWindowHost.h"
#include "messages/AppMessages.h"
#include "panels/CColorSelectWnd.h"
#include "panels/RegisterPanels.h"
#include "platform/bus/MessageBus.h"
#include "platform/desktop/Application.h"
#include "platform/files/AtomicFile.h"
#include "platform/instance/SingleInstance.h"
#include "platform/message/Broadcast.h"
#include "platform/message/MessageLoop.h"
#include "platform/message/Window.h"
#include "platform/paths/DataFolders.h"
#include "platform/process/ExecutableFolder.h"
#include "platform/process/ProgramDataFolder.h"
#include "platform/process/TerminationSignals.h"
#include "platform/settings/SettingsStore.h"
#include "platform/trace/DebugOutput.h"
#include "sim/SimulatedDevices.h"
#include "storage/CBasicProfiledata.h"
#include "storage/CDeviceProfileUI.h"
#include "storage/ShellServices.h"
#include "update/CHttpClient.h"
#include "update/CSetWnd.h"
#include "update/CUpdateInfoListItemUI.h"

using namespace DuiLib;

namespace {

// The private fonts, loaded in this order and removed in reverse. A font that
// cannot be loaded is skipped.
constexpr const char* kPrivateFonts[] = {
    "Font/Simplified_Chinese.ttf",
    "Font/Corvane-Regular.otf",
    "Font/NotoSansThai-Regular.ttf",
    "Font/NotoSansCJKtc-Regular.otf",
};

class PrivateFonts {
 public:
  PrivateFonts() {
    for (size_t i = 0; i < std::size(kPrivateFonts); ++i) m_fonts[i].Load(kPrivateFonts[i]);
  }
  ~PrivateFonts() {
    for (size_t i = std::size(kPrivateFonts); i-- > 0;) m_fonts[i].Remove();
  }

 private:
  FontResource m_fonts[std::size(kPrivateFonts)];
};

void Fail(const std::string& what) { std::fprintf(stderr, "tq580: %s\n", what.c_str()); }

}  // namespace

bool InitSkinResources() {
  CPaintManagerUI::SetResourceType(UILIB_FILE);
  const CDuiString skin = CPaintManagerUI::GetInstancePath() + "skin/";
  CPaintManagerUI::SetResourcePath(skin);
  std::error_code error;
  if (!std::filesystem::is_directory(skin.str(), error)) {
    Fail("the skin folder " + skin.str() + " is missing; reinstall the program");
    return false;
  }
  if (!CResourceManager::GetInstance()->LoadResource("res.xml")) {
    Fail("cannot read the skin's resource list " + skin.str() + "res.xml");
    return false;
  }
  const CDuiString main = CResourceManager::GetInstance()->GetXmlPath("XML_MAIN");
  if (main.IsEmpty() || !std::filesystem::is_regular_file(ResolveSkinPath(main).str(), error)) {
    Fail("the skin has no main window layout (XML_MAIN) in " + skin.str());
    return false;
  }
  // The program's own controls, the device pages, panels and list rows by class name.
  RegisterCustomControls();
  CControlFactory::GetInstance()->RegistControl("CDeviceProfileUI",
                                                CDeviceProfileUI::CreateControl);
  RegisterDevicePages();
  RegisterPanelControls();
  CControlFactory::GetInstance()->RegistControl("CUpdateInfoListItemUI",
                                                CreateUpdateInfoListItemUI);
  return true;
}

int RunMainLoop(CMainWnd& window) {
  const int code = platform::MessageLoop();
  if (HWND hwnd = window.GetHWND(); hwnd && IsWindow(hwnd)) ::DestroyWindow(hwnd);
  return code;
}

int RunProgram(int argc, char** argv) {
  const std::string executable = platform::ExecutableFolder();
  const auto data = platform::FindProgramDataFolder(executable);
  if (!data) {
    const std::vector<std::string> tried = platform::ProgramDataCandidates(executable);
    Fail("the program's data (skin/, DefaultData/) is neither in " + tried[0] + " nor in " +
         tried[1] + "; reinstall the program");
    return 1;
  }
  DebugOutput("program data: " + *data + "\n");
  platform::Application application(argc, argv);
  PrivateFonts fonts;

  const UINT activate = RegisterActivateMessage();
  if (activate < kFirstRegisteredMessage || activate > kLastRegisteredMessage) return 0;
  platform::ConnectMessageBus();
  const platform::InstanceClaim claim = platform::ClaimSingleInstance();
  switch (claim.outcome) {
    case platform::InstanceClaim::Outcome::kFirst:
      break;
    case platform::InstanceClaim::Outcome::kRunning:
      BroadcastSystemMessageW(BSF_POSTMESSAGE, BSM_APPLICATIONS, activate, 0, 1);
      return 0;
    case platform::InstanceClaim::Outcome::kNameHeld:
      // Without the name no other program could reach this one, and a later
      // start could not find it: say so rather than run half-reachable.
      TellBusNameHeld(claim.holder);
      return kExitBusNameHeld;
  }
  // Temporary files a killed run left behind are never the live file; only
  // now, with the single-instance claim held, is no other run writing them.
  if (const std::string data = platform::GetUserDataFolder(); !data.empty()) {
    platform::RemoveAbandonedTemporaries(data, 2);
  }
  platform::RemoveAbandonedTemporaries(platform::SettingsStore::DefaultFile().parent_path(), 0);
  // A session's end or Ctrl+C closes the program as Exit does, saves included.
  platform::TerminationSignalWatch terminationSignals;
  if (!InitSkinResources()) return 2;
  // What the profile storage asks of the shell.
  SetShellSettingsStore(&platform::SettingsStore::Default());
  // Saves go to the writer thread, so a change never waits for the disk.
  CBasicProfiledata::UseWriterThread(true);
  SetMessageBoxHook(ShowMessageBox);
  InstallStartNotices();
  CQtWindowHost::Install();
  RegisterGuidMessages();

  // TQ580_SIMULATE: firmware simulators on a simulated bus stand in for hidraw.
  std::unique_ptr<sim::SimulatedDevices> simulated = sim::SimulatedDevices::FromEnvironment();
  // The headset's sound settings go to its sound server's sink and source, or
  // to the simulated chip.
  constexpr const SupportedModel& headset = KindModel(DEVKIND_HEADSET);
  HeadsetSoundChip soundChip(headset.vendorId, headset.productId);
  auto window = std::make_unique<CMainWnd>();
  window->m_makeSettingsWnd = [] { return std::make_unique<CSetWnd>(); };
  window->m_getInstalledVersion = CHttpClient::GetInstalledVersion;
  window->m_makeColorPickerWnd = [] { return std::make_unique<CColorSelectWnd>(); };
  // WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU |
  // WS_MINIMIZEBOX
  if (!window->Create(nullptr, "TQ580", 0x96CA0000, 0, 0, 0, 800, 572)) {
    Fail("cannot create the main window from the skin's layout XML_MAIN");
    window.reset();
    return 3;
  }
  window->CenterWindow();
  // After the window's "windowinit", which loads the language the boxes speak.
  platform::PostUiTask(OpenStartNotices);
  RunMainLoop(*window);
  window.reset();
  CResourceManager::GetInstance()->Release();
  return 0;
}

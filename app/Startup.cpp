#include "app/Startup.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/AppMessages.h"
#include "app/CMainWnd.h"
#include "dui/core/CControlFactory.h"
#include "dui/core/CPaintManagerUI.h"
#include "dui/core/CResourceManager.h"
#include "platform/bus/MessageBus.h"
#include "platform/desktop/Application.h"
#include "platform/instance/SingleInstance.h"
#include "platform/message/Broadcast.h"
#include "platform/message/MessageLoop.h"
#include "platform/message/Window.h"

using namespace DuiLib;

namespace {

// The private fonts, loaded in this order and removed in reverse. They are
// installed through the skin drawing's font resource once it lands; until
// then the system's fonts of the same families serve.
constexpr const char* kPrivateFonts[] = {
    "Font/Simplified_Chinese.ttf",
    "Font/Corvane-Regular.otf",
    "Font/NotoSansThai-Regular.ttf",
    "Font/NotoSansCJKtc-Regular.otf",
};

// The control factories in registration order. Each class joins with its
// maker as it lands; a row without one registers nothing.
struct FactoryRow {
  const char* className;
  CreateClass maker;
};
constexpr FactoryRow kControlFactories[] = {
    {"CCircleProgressUI", nullptr},
    {"CChartViewUI", nullptr},
    {"CWndUI", nullptr},
    {"CSelectPanelUI", nullptr},
    {"CDeviceKeyButtonUI", nullptr},
    {"CCloudShareListItemUI", nullptr},
    {"CUpdateInfoListItemUI", nullptr},
    {"CDeviceOptionUI", nullptr},
    {"CMpDevicePowerUI", nullptr},
    {"CComboEditContainerElementUI", nullptr},
    {"CHandImgButtonUI", nullptr},
    {"CHandImgSelectButtonUI", nullptr},
    {"CRedioMacroButtonUI", nullptr},
    {"CAudioRecordUI", nullptr},
    {"CLightControlUI", nullptr},
    {"CMacroControlUI", nullptr},
    {"CKeySetControlUI", nullptr},
    {"CDeviceProfileUI", nullptr},
    {"CShootControlUI", nullptr},
    {"CMagicControlUI", nullptr},
    {"CVoice6533ControlUI", nullptr},
    {"CQuillmarUSBDevice", nullptr},
    {"CQuillmarMousePadDevice", nullptr},
    {"CQuillmarHS6533Device", nullptr},
};
static_assert(std::size(kControlFactories) == 24);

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
  for (const FactoryRow& row : kControlFactories)
    if (row.maker) CControlFactory::GetInstance()->RegistControl(row.className, row.maker);
  return true;
}

int RunMainLoop(CMainWnd& window) {
  const int code = platform::MessageLoop();
  if (HWND hwnd = window.GetHWND(); hwnd && IsWindow(hwnd)) ::DestroyWindow(hwnd);
  return code;
}

int RunProgram(int argc, char** argv) {
  platform::Application application(argc, argv);
  (void)kPrivateFonts;

  const UINT activate = RegisterActivateMessage();
  if (activate < kFirstRegisteredMessage || activate > kLastRegisteredMessage) return 0;
  platform::ConnectMessageBus();
  if (!platform::ClaimSingleInstance()) {
    BroadcastSystemMessageW(BSF_POSTMESSAGE, BSM_APPLICATIONS, activate, 0, 1);
    return 0;
  }
  if (!InitSkinResources()) return 2;
  RegisterGuidMessages();

  auto window = std::make_unique<CMainWnd>();
  // WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU |
  // WS_MINIMIZEBOX
  if (!window->Create(nullptr, "TQ580", 0x96CA0000, 0, 0, 0, 800, 572)) {
    Fail("cannot create the main window from the skin's layout XML_MAIN");
    return 3;
  }
  window->CenterWindow();
  RunMainLoop(*window);
  window.reset();
  CResourceManager::GetInstance()->Release();
  return 0;
}

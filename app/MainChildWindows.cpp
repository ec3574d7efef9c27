// CMainWnd's child windows: settings, About, the DPI stage colour picker and
// the skin picker, the version rows for the settings window, and the report
// to a tool program.
#include "app/CAboutWnd.h"
#include "app/CMainWnd.h"
#include "app/CSkinFrame.h"
#include "app/MouseDpiStagePage.h"
#include "app/OpenChild.h"
#include "app/WorkToolReport.h"
#include "music/MusicWnd.h"
#include "device/CHidTransport.h"
#include "device/mouse/CQuillmarMouseDevice.h"
#include "device/tables/DeviceModelTable.h"
#include "dui/core/CControlUI.h"
#include "messages/AppMessages.h"
#include "platform/bus/PeerWindow.h"
#include "platform/trace/DebugOutput.h"
#include "skin/SkinContract.h"

using namespace DuiLib;

int CMainWnd::Receive(HUSkinChangedParam param) {
  CControlUI* root = m_pm.FindControl(skin::main_xml::root);
  if (!root) return 1;
  if (param.bColor) {
    root->SetBkColor(param.dwColor);
    root->SetBkImage("");
  } else {
    root->SetBkColor(0);
    root->SetBkImage(param.strImage);
  }
  return 1;
}

void CMainWnd::OpenSkinPicker(CControlUI* anchor) { CSkinFrame::Open(m_hWnd, anchor); }

void CMainWnd::OpenSettingsWindow(int centre) {
  if (m_hSettingsWnd) return;
  if (!m_makeSettingsWnd) {
    DebugOutput("settings window: not available in this build\n");
    return;
  }
  std::unique_ptr<ISettingsWnd> settings = m_makeSettingsWnd();
  if (!settings) return;
  CWindowWnd& window = settings->Window();
  if (!window.Create(m_hWnd, "SetWnd", kChildStyle, kChildExStyle, 0, 0, 630, 500)) return;
  settings->SetDPI(m_nDPI);
  const SIZE size = settings->GetWindowSize();
  OpenChild open(m_hSettingsWnd, window.GetHWND());
  // Top right of the main window, in by 30 and down by 60 at 96 DPI.
  CDPI dpi;
  dpi.SetScale(m_nDPI);
  const RECT main = GetHost() ? GetHost()->GetScreenRect() : RECT{};
  const POINT place{main.right - size.cx - dpi.Scale(30), main.top + dpi.Scale(60)};
  settings->SetParentInfo(m_hWnd, m_language.Current());
  BuildDeviceVersionRows();
  std::vector<DeviceVersionInfo> offered;
  for (const DeviceVersionInfo& row : m_DeviceVersions)
    if (row.version != 0) offered.push_back(row);
  settings->SetDeviceVersionList(std::move(offered));
  if (centre) {
    window.CenterWindow();
  } else if (window.GetHost()) {
    window.GetHost()->MoveTo(place);
  }
  window.ShowModal();
}

DeviceVersionInfo CMainWnd::BuildDeviceVersionRows() {
  m_DeviceVersions.resize(DeviceModelTable.size());
  for (size_t r = 0; r < DeviceModelTable.size(); ++r) {
    const DeviceModelInfo& model = DeviceModelTable[r];
    DeviceVersionInfo& row = m_DeviceVersions[r];
    row.kind = model.kindCode;
    row.appKeyNumber = model.hardwareCode;
    row.vendor = model.vendor;
    row.model = model.model;
    row.type = model.typeCode;
    row.displayName = model.displayType;
    row.versionText = model.versionText;
  }
  // A row index that names no row (no kind found, more items than rows) is skipped.
  auto rowAt = [this](int index) -> DeviceVersionInfo* {
    if (index < 0 || static_cast<size_t>(index) >= m_DeviceVersions.size()) return nullptr;
    return &m_DeviceVersions[static_cast<size_t>(index)];
  };
  const std::vector<DeviceVersionSource> items = GetDeviceVersionSources();
  for (size_t position = 0; position < items.size(); ++position) {
    const DeviceVersionSource& item = items[position];
    if (!item.transport) {
      if (DeviceVersionInfo* row = rowAt(static_cast<int>(position))) row->version = 0;
      continue;
    }
    DeviceVersionInfo* row = rowAt(item.kindRow);
    if (!row) continue;
    const CHidTransport& transport = *item.transport;
    if (!transport.IsOpen()) {
      row->version = 0;
    } else if (transport.linkMode.load() != 1) {
      row->version = transport.cableInterface.GetVersionNumber();
    } else if (item.itemVisible) {
      row->version = transport.receiverInterface.GetVersionNumber();
      row->appKeyNumber = -1;
    }
  }
  m_DeviceVersions.back().version = m_getInstalledVersion ? m_getInstalledVersion() : 0;
  return m_DeviceVersions.back();
}

void CMainWnd::OpenAboutWindow() {
  if (m_hAboutWnd) return;
  CAboutWnd about;
  if (!about.Create(m_hWnd, "  ", kChildStyle, kChildExStyle, 0, 0, 800, 572)) return;
  about.SetVersion(DeviceModelTable.back().versionText);
  about.SetDPI(m_nDPI);
  OpenChild open(m_hAboutWnd, about.GetHWND());
  about.CenterWindow();
  about.ShowModal();
}

std::unique_ptr<IDpiStagePage> CMainWnd::GetSelectedDpiStagePage() {
  auto* mouse = dynamic_cast<CQuillmarMouseDevice*>(GetSelectedDevice());
  if (!mouse) return nullptr;
  return std::make_unique<MouseDpiStagePage>(*mouse);
}

void CMainWnd::OpenDpiColorPicker(int n) {
  if (m_hColorWnd) return;
  // Only a mouse page has DPI stages, and only as many as the mouse holds.
  std::unique_ptr<IDpiStagePage> page = GetSelectedDpiStagePage();
  if (!page) return;
  if (n < 0 || n >= page->GetDpiStageLimit()) {
    DebugOutput("DPI colour: no stage " + std::to_string(n) + "\n");
    return;
  }
  if (!m_makeColorPickerWnd) {
    DebugOutput("DPI colour: no colour picker in this build\n");
    return;
  }
  const uint32_t current = page->GetDpiStageColour(n);
  std::unique_ptr<IColorPickerWnd> picker = m_makeColorPickerWnd();
  if (!picker) return;
  CWindowWnd& window = picker->Window();
  if (!window.Create(m_hWnd, "PalletDialog", kChildStyle, kChildExStyle, 0, 0, 800, 572)) return;
  picker->SetDPI(m_nDPI);
  OpenChild open(m_hColorWnd, window.GetHWND());
  picker->SetColor(current);
  picker->Enable7Color(false);
  window.CenterWindow();
  if (window.ShowModal() != 1) return;
  const uint32_t colour = picker->GetColor();
  page->SetDpiStageColour(n, colour);
  std::vector<DpiStage> stages = page->GetDpiStages();
  DpiStage& stage = DpiStageForWrite(stages, n);
  stage.red = static_cast<uint8_t>((colour >> 16) & 0xFF);
  stage.green = static_cast<uint8_t>((colour >> 8) & 0xFF);
  stage.blue = static_cast<uint8_t>(colour & 0xFF);
  page->SetDpiStages(std::move(stages));
  page->SaveProfile();
  page->WriteParameters(0, 0, 1, ScreenWidth(), ScreenHeight());
}

void CMainWnd::SendWorkToolReport() {
  // The tool's window is a peer on the session bus named after its title.
  if (!platform::FindPeerWindow("WorkTool")) return;
  WorkToolReport report = BuildWorkToolReport();
  COPYDATASTRUCT copy{COPYDATA_WORKTOOL_REPORT, static_cast<DWORD>(report.size()), report.data()};
  platform::SendCopyDataToPeer("WorkTool", copy);
}

void CMainWnd::ShowMusicWnd() {
  if (m_hMusicWnd) return;
  MusicWnd music;
  if (!music.Create(m_hWnd, "  ", kChildStyle, kChildExStyle, 0, 0, 369, 276)) return;
  music.SetDPI(m_nDPI);
  const AudioStyleInfo info = m_music.GetAudioStyleInfo();
  OpenChild open(m_hMusicWnd, music.GetHWND());
  music.SetAudioLightInfo(info);
  music.CenterWindow();
  if (music.ShowModal() != 1) return;
  m_music.StoreAudioStyleInfo(music.GetAudioLightInfo());
  m_music.SaveAudioStyles();
}

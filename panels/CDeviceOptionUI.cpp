#include "panels/CDeviceOptionUI.h"

#include <array>

#include "controls/CDeviceKeyButtonUI.h"
#include "device/CQuillmarUSBDevice.h"
#include "device/DeviceOptionTimers.h"
#include "messages/AppMessages.h"
#include "panels/PreviewClock.h"
#include "dui/control/COptionUI.h"
#include "dui/core/CPaintManagerUI.h"
#include "platform/message/MessageQueue.h"
#include "platform/trace/DebugOutput.h"
#include "skin/SkinContract.h"

namespace DuiLib {
namespace {

namespace names = skin::DeviceOption_xml;

// Icon prefix and tooltip text id by device type and sub-type.
struct DeviceIcon {
  int type;
  int subType;  // -1: any
  const char* prefix;
  const char* tooltip;
};

constexpr std::array<DeviceIcon, 7> kDeviceIcons = {{
    {1, -1, "kb", "kb_device_name_text"},
    {2, -1, "ms", "ms_device_name_text"},
    {3, 0, "hard_mp", "hard_mp_device_name_text"},
    {3, 1, "soft_mp", "soft_mp_device_name_text"},
    {4, -1, "hd", "hd_device_name_text"},
    {7, -1, "hd", "hd_device_name_text"},
    {5, -1, "hub", "hub_device_name_text"},
}};
constexpr DeviceIcon kUnknownIcon{0, -1, "unknow", "unknow_device_name_text"};

CDuiString IconPath(const char* prefix, const char* ending) {
  return CDuiString("common/device_ico/") + prefix + "_device_" + ending + ".png";
}

constexpr UINT kConnectMs = 500;
constexpr UINT kConnectRetryMs = 3000;
constexpr UINT kFirstPreviewMs = 5;
constexpr UINT kCablePreviewMs = 10;
constexpr UINT kReceiverPreviewMs = 50;
constexpr UINT kFirstStatusMs = 50;
constexpr UINT kStatusMs = 5000;
constexpr int kLinkCheckMs = 3000;

}  // namespace

CDeviceOptionUI::CDeviceOptionUI() = default;

CDeviceOptionUI::~CDeviceOptionUI() {
  PreviewClock::Leave(this);
  if (CPaintManagerUI* manager = GetManager()) manager->KillTimer(this);
}

COptionUI* CDeviceOptionUI::DeviceOption() {
  if (m_pDeviceOption == nullptr)
    m_pDeviceOption = dynamic_cast<COptionUI*>(FindSubControl(names::device_select));
  return m_pDeviceOption;
}

COptionUI* CDeviceOptionUI::SynchroOption() {
  if (m_pSynchroOption == nullptr)
    m_pSynchroOption = dynamic_cast<COptionUI*>(FindSubControl(names::synchro_device_select));
  return m_pSynchroOption;
}

CControlUI* CDeviceOptionUI::NameLabel() {
  if (m_pNameLabel == nullptr) m_pNameLabel = FindSubControl(names::device_select_name);
  return m_pNameLabel;
}

void CDeviceOptionUI::SetDeviceType(int type, int subType) {
  m_nDeviceType = type;
  m_nDeviceSubType = subType;
  if (type == 3 && subType != 0 && subType != 1) return;
  const DeviceIcon* icon = &kUnknownIcon;
  for (const DeviceIcon& row : kDeviceIcons) {
    if (row.type == type && (row.subType < 0 || row.subType == subType)) {
      icon = &row;
      break;
    }
  }
  m_sNormalImage = IconPath(icon->prefix, "normal");
  m_sSelectedImage = IconPath(icon->prefix, "selected");
  m_sSynchroNormalImage = IconPath(icon->prefix, "synchro_normal");
  m_sSynchroSelectedImage = IconPath(icon->prefix, "synchro_selected");
  if (COptionUI* option = DeviceOption()) {
    option->SetNormalImage(m_sNormalImage);
    option->SetSelectedImage(m_sSelectedImage);
    option->SetDisabledImage(m_sNormalImage);
    option->SetToolTip(icon->tooltip);
  }
}

void CDeviceOptionUI::BindTab(const CDuiString& layoutName, int index) {
  if (COptionUI* option = DeviceOption()) {
    option->BindTabLayoutName(layoutName);
    option->BindTabIndex(index);
  }
}

int CDeviceOptionUI::GetBindTabIndex() {
  COptionUI* option = DeviceOption();
  return option ? option->GetBindTabLayoutIndex() : -1;
}

CDuiString CDeviceOptionUI::GetBindTabLayoutName() {
  COptionUI* option = DeviceOption();
  return option ? option->GetBindTabLayoutName() : CDuiString();
}

void CDeviceOptionUI::BindPowerTab(const char* name, int index) {
  if (name == nullptr) return;
  m_sPowerTabName = name;
  if (index >= 0) m_nPowerTabIndex = index;
}

void CDeviceOptionUI::SetOptionGroup(const CDuiString& group) {
  if (COptionUI* option = DeviceOption()) option->SetGroup(group);
}

void CDeviceOptionUI::SetDeviceName(const CDuiString& text) {
  if (CControlUI* label = NameLabel()) {
    label->SetResourceText(false);
    label->SetText(text);
  }
}

void CDeviceOptionUI::SetDeviceNameTextId(const CDuiString& id) {
  if (CControlUI* label = NameLabel()) {
    label->SetResourceText(true);
    label->SetText(id);
  }
}

void CDeviceOptionUI::SetDevice(CQuillmarUSBDevice* device) {
  m_pDevice = device;
  if (device != nullptr) device->SetDeviceOption(this);
}

void CDeviceOptionUI::ApplyImages(bool synchro) {
  COptionUI* option = DeviceOption();
  if (option == nullptr) return;
  option->SetNormalImage(synchro ? m_sSynchroNormalImage : m_sNormalImage);
  option->SetSelectedImage(synchro ? m_sSynchroSelectedImage : m_sSelectedImage);
}

void CDeviceOptionUI::ShowSynchroOption(bool show) {
  COptionUI* synchro = SynchroOption();
  if (synchro == nullptr) return;
  synchro->SetVisible(show);
  ApplyImages(synchro->IsSelected());
}

void CDeviceOptionUI::SetSynchroSelected(bool selected) {
  COptionUI* synchro = SynchroOption();
  if (synchro == nullptr) return;
  synchro->Selected(selected, true);
  ApplyImages(selected);
}

bool CDeviceOptionUI::IsSynchroSelected() {
  COptionUI* synchro = SynchroOption();
  return synchro != nullptr && synchro->IsSelected();
}

void CDeviceOptionUI::SetDeviceSelected(bool selected) {
  if (COptionUI* option = DeviceOption()) option->Selected(selected, true);
}

bool CDeviceOptionUI::IsDeviceSelected() {
  COptionUI* option = DeviceOption();
  return option != nullptr && option->IsSelected();
}

void CDeviceOptionUI::SetVisible(bool visible) {
  m_bVisible = visible;
  CHorizontalLayoutUI::SetVisible(visible);
}

bool CDeviceOptionUI::Activate() {
  if (!CControlUI::Activate()) return false;
  if (CPaintManagerUI* manager = GetManager())
    manager->SendNotify(this, DUI_MSGTYPE_SELECTCHANGED);
  return true;
}

void CDeviceOptionUI::DoEvent(TEventUI& event) {
  if (event.Type == UIEVENT_TIMER) OnTimer(static_cast<UINT>(event.wParam));
  CHorizontalLayoutUI::DoEvent(event);
}

void CDeviceOptionUI::Arm(UINT id, UINT ms) {
  if (CPaintManagerUI* manager = GetManager()) manager->SetTimer(this, id, ms);
}

void CDeviceOptionUI::Kill(UINT id) {
  if (CPaintManagerUI* manager = GetManager()) manager->KillTimer(this, id);
}

void CDeviceOptionUI::StartPolling() { Arm(TIMER_DEVICE_CONNECTED, kConnectMs); }

void CDeviceOptionUI::ConnectNow() {
  CPaintManagerUI* manager = GetManager();
  if (m_pDevice == nullptr || manager == nullptr ||
      !manager->HasTimer(this, TIMER_DEVICE_CONNECTED))
    return;
  Kill(TIMER_DEVICE_CONNECTED);
  OnConnectTimer();
}

void CDeviceOptionUI::StartLinkCheckTimer(int ms) {
  if (m_pDevice != nullptr && m_pDevice->commandTransport.IsOpen())
    Arm(TIMER_LINK_STATUS, static_cast<UINT>(ms));
}

bool CDeviceOptionUI::InReceiverMode() const {
  return m_pDevice != nullptr && m_pDevice->commandTransport.linkMode.load() == 1;
}

bool CDeviceOptionUI::TransportOpen() const {
  return m_pDevice != nullptr && m_pDevice->commandTransport.IsOpen();
}

void CDeviceOptionUI::SendLinkSwitched(int state) {
  // The item's position in the device bar names it: a kind may have a page
  // per model.
  auto* bar = dynamic_cast<CContainerUI*>(GetParent());
  const int position = bar ? bar->GetItemIndex(this) : -1;
  if (position < 0) return;
  ::SendMessage(m_pDevice->GetMainWindow(), UWM_LINK_SWITCHED_MSG, static_cast<WPARAM>(position),
                state);
}

void CDeviceOptionUI::OnTimer(UINT id) {
  if (id == PreviewClock::kTimerId) {
    PreviewClock::Tick();  // repeats; it carries every item's preview
    return;
  }
  Kill(id);
  if (m_pDevice == nullptr) return;
  switch (id) {
    case TIMER_PUSH_LIGHT_FRAME:
      OnPreviewTimer();
      break;
    case TIMER_DEVICE_CONNECTED:
      OnConnectTimer();
      break;
    case TIMER_RESYNC_FROM_DEVICE:
      m_pDevice->ResyncFromDevice();
      break;
    case TIMER_DEVICE_1003:
      m_pDevice->OnDeviceTimer1003();
      break;
    case TIMER_DEVICE_1004:
      m_pDevice->OnDeviceTimer1004();
      break;
    case TIMER_READ_STATUS:
      OnStatusTimer();
      break;
    case TIMER_LINK_STATUS:
      OnLinkWatchTimer();
      break;
    default:
      break;
  }
}

bool CDeviceOptionUI::OnPreviewTimer(bool repaint) {
  if (m_pDevice == nullptr) {
    PreviewClock::Leave(this);
    return false;
  }
  m_pDevice->OnPreviewTick();
  // Frames go to the page's key buttons only while someone can see them;
  // a device that is streamed to gets every frame. The shown page then
  // repaints only the keys whose light changed, and nothing at all while
  // the frame is the one it already shows; only a repaint sets the pace.
  m_pPreview = m_pDevice->GetSelectPanel();
  const bool shown = m_pPreview != nullptr && m_pDevice->IsPointerOverWindow() &&
                     IsDeviceSelected() && m_pPreview->IsVisible();
  const bool streams = m_pDevice->StreamsLightFrames();
  m_bWantsFrames = shown || streams;
  m_bStreams = streams;
  using FrameUse = LightThread::FrameUse;
  m_pDevice->SetLightFrameUse(streams ? FrameUse::kStream
                              : shown ? FrameUse::kScreen
                                      : FrameUse::kNobody);
  if (streams) m_pDevice->PushLightFrame();
  bool repainted = false;
  if (shown && repaint) {
    const CQuillmarUSBDevice::PreviewStamp stamp = m_pDevice->GetPreviewStamp();
    const bool fresh = !(m_bShownPushed && stamp == m_lastPush);
    if (fresh) {
      if (!streams) m_pDevice->PushLightFrame();
      repainted = CDeviceKeyButtonUI::RepaintChangedLights(m_pDevice->GetPreviewButtons());
    }
    m_lastPush = stamp;
    m_bShownPushed = true;
  } else if (!shown) {
    m_bShownPushed = false;
  }
  // The next frames come from the shared clock; a closed transport ends
  // the preview until the next connect.
  if (TransportOpen()) {
    PreviewClock::Join(this, InReceiverMode() ? kReceiverPreviewMs : kCablePreviewMs);
  } else {
    PreviewClock::Leave(this);
  }
  return repainted;
}

void CDeviceOptionUI::OnConnectTimer() {
  if (InReceiverMode() && TransportOpen()) {
    if (!m_pDevice->CheckWirelessLink()) {
      if (m_bVisible) {
        SetVisible(false);
        SendLinkSwitched(0);
      }
      Arm(TIMER_DEVICE_CONNECTED, kConnectRetryMs);
      return;
    }
    SendLinkSwitched(1);
  }
  m_pDevice->OnDeviceConnected();
  m_pDevice->SetConnectionFinished(true);
  Arm(TIMER_PUSH_LIGHT_FRAME, kFirstPreviewMs);
  if (m_pDevice->GetHasPowerStatus() && TransportOpen()) Arm(TIMER_READ_STATUS, kFirstStatusMs);
  if (InReceiverMode()) StartLinkCheckTimer(kFirstLinkCheckMs);
}

void CDeviceOptionUI::OnStatusTimer() {
  m_pDevice->ReadDeviceStatus();
  if (m_pDevice->GetHasPowerStatus()) Arm(TIMER_READ_STATUS, kStatusMs);
}

void CDeviceOptionUI::OnLinkWatchTimer() {
  if (InReceiverMode()) {
    const bool link = m_pDevice->CheckWirelessLink() != 0;
    if (link && !m_bVisible) {
      SendLinkSwitched(1);
      if (m_pDevice->GetHasPowerStatus()) m_pDevice->ReadDeviceStatus();
      DebugOutput("2.4gcesvdfherhue  12312423 123342341");
    } else if (!link && m_bVisible) {
      SendLinkSwitched(0);
      DebugOutput("2.4gcesvdfherhue");
    }
    StartLinkCheckTimer(kLinkCheckMs);
  } else if (TransportOpen()) {
    DebugOutput("2.4gcesvdfherhue  12312423");
  }
}

}  // namespace DuiLib

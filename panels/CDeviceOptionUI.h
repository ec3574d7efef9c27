#pragma once

#include <array>
#include <cstdint>

#include "dui/CDuiString.h"
#include "dui/layout/CHorizontalLayoutUI.h"

class CQuillmarUSBDevice;

namespace DuiLib {

class COptionUI;
class PreviewClock;

// One device kind's item in the device bar: its icon option (bound to the
// kind's page and battery strip), its name and the light-synchronisation
// mark. It is also its device's clock: the timers connect the device after
// arrival, drive the on-screen light preview, read the battery status, re-read
// the device after a device-side change and watch the 2.4 GHz link.
class CDeviceOptionUI : public CHorizontalLayoutUI {
 public:
  CDeviceOptionUI();
  ~CDeviceOptionUI() override;

  LPCTSTR GetClass() const override { return "DeviceOption"; }
  bool Activate() override;
  void SetVisible(bool visible = true) override;
  void DoEvent(TEventUI& event) override;

  void SetDeviceType(int type, int subType);
  int GetDeviceType() const { return m_nDeviceType; }
  int GetDeviceSubType() const { return m_nDeviceSubType; }
  void BindTab(const CDuiString& layoutName, int index);
  int GetBindTabIndex();
  // Empty when "device_select" is missing.
  CDuiString GetBindTabLayoutName();
  // A null name changes nothing; index -1 keeps the stored index.
  void BindPowerTab(const char* name, int index);
  int GetPowerTabIndex() const { return m_nPowerTabIndex; }
  const CDuiString& GetPowerTabLayoutName() const { return m_sPowerTabName; }
  void SetOptionGroup(const CDuiString& group);
  void SetDeviceName(const CDuiString& text);
  // The name as a language text id, shown in the current language.
  void SetDeviceNameTextId(const CDuiString& id);
  void SetDevice(CQuillmarUSBDevice* device);
  CQuillmarUSBDevice* GetDevice() const { return m_pDevice; }
  void SetPreviewControl(CControlUI* control) { m_pPreview = control; }
  CControlUI* GetPreviewControl() const { return m_pPreview; }
  void ShowSynchroOption(bool show);
  void SetSynchroSelected(bool selected);
  bool IsSynchroSelected();
  void SetDeviceSelected(bool selected);
  bool IsDeviceSelected();
  bool IsOptionVisible() const { return m_bVisible; }
  void StartPolling();
  // The connection step now rather than when its timer fires, so what is
  // sent next finds the device's tables read. Nothing unless it waits.
  void ConnectNow();
  void StartLinkCheckTimer(int ms);
  // Delay of the first link check after a connect or a switch to the receiver.
  static constexpr int kFirstLinkCheckMs = 2000;
  // Whether its last preview frame was looked at or streamed to the device.
  bool WantsFrames() const { return m_bWantsFrames; }
  // Whether its last preview frame was streamed to the device.
  bool StreamsFrames() const { return m_bStreams; }

  // The four images of "device_select" (normal, selected, synchro normal,
  // synchro selected) as last chosen by SetDeviceType.
  const CDuiString& GetNormalImage() const { return m_sNormalImage; }
  const CDuiString& GetSelectedImage() const { return m_sSelectedImage; }
  const CDuiString& GetSynchroNormalImage() const { return m_sSynchroNormalImage; }
  const CDuiString& GetSynchroSelectedImage() const { return m_sSynchroSelectedImage; }

 protected:
  friend class PreviewClock;
  void OnTimer(UINT id);
  // One preview frame: streamed to a device that takes every frame and, when
  // `repaint` allows, shown on a looked-at page. True when keys repainted.
  bool OnPreviewTimer(bool repaint = true);
  void OnConnectTimer();
  void OnStatusTimer();
  void OnLinkWatchTimer();

 private:
  COptionUI* DeviceOption();
  COptionUI* SynchroOption();
  CControlUI* NameLabel();
  void ApplyImages(bool synchro);
  bool InReceiverMode() const;
  bool TransportOpen() const;
  void SendLinkSwitched(int state);
  void Arm(UINT id, UINT ms);
  void Kill(UINT id);

  CQuillmarUSBDevice* m_pDevice = nullptr;
  CControlUI* m_pPreview = nullptr;
  COptionUI* m_pSynchroOption = nullptr;
  COptionUI* m_pDeviceOption = nullptr;
  CControlUI* m_pNameLabel = nullptr;
  int m_nDeviceType = 0;
  int m_nDeviceSubType = 0;
  CDuiString m_sSynchroSelectedImage = "common/device_ico/unknow_device_synchro_selected.png";
  CDuiString m_sSynchroNormalImage = "common/device_ico/unknow_device_synchro_normal.png";
  CDuiString m_sSelectedImage = "common/device_ico/unknow_device_selected.png";
  CDuiString m_sNormalImage = "common/device_ico/unknow_device_normal.png";
  CDuiString m_sPowerTabName;
  int m_nPowerTabIndex = -1;
  bool m_bVisible = true;
  bool m_bWantsFrames = true;  // as its last preview frame found
  bool m_bStreams = false;      // as its last preview frame found
  bool m_bShownPushed = false;  // the last push reached a shown page
  std::array<uint64_t, 4> m_lastPush{};  // the device's stamp at that push
};

}  // namespace DuiLib

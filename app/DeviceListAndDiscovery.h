#pragma once

#include <array>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "app/ActionGroupOwner.h"
#include "app/DeviceDiscovery.h"
#include "app/light_sync/LightSyncRunner.h"
#include "messages/ChildWindowInterfaces.h"

namespace DuiLib {
class CControlUI;
class CDeviceOptionUI;
class CMpDevicePowerUI;
class IDialogBuilderCallback;
}  // namespace DuiLib
struct DeviceKindRoute;

// One per device kind (1070 + kind index): the receiver link query of a link switch.
inline constexpr UINT TIMER_LINK_QUERY_FIRST = 1070;

// The devices the window shows: the discovery thread's entries, one page,
// device-bar item and battery strip per device kind, what arrivals and
// losses do to them, the cable/receiver switch and the device-bar selection.
class DeviceListAndDiscovery {
 public:
  class Owner : public virtual ActionGroupOwner {
   public:
    // What builds the program's own controls of a page's layout.
    virtual DuiLib::IDialogBuilderCallback& ControlBuilder() = 0;
    virtual void StartTimer(UINT id, UINT ms) = 0;
    virtual void StopTimer(UINT id) = 0;
    virtual void ShowNoDeviceView(bool noDevice) = 0;
    virtual void UpdateNoDeviceView() = 0;
    virtual void SetSynchroModeOnAllDevices(bool show) = 0;
    virtual void CloseChildWindows() = 0;
    virtual void CloseSettingsWindow() = 0;
    virtual bool IsDeviceSwitchingEnabled() = 0;
    virtual void SetDeviceSwitchingEnabled(int includeDeviceBar, int enabled) = 0;
    // What the other groups hold for a page that goes or is left.
    virtual void EndMacroRecordingOnPage(CQuillmarUSBDevice* page) = 0;
    virtual void EndMacroRecordingOnLeave(DuiLib::CControlUI* leftBy) = 0;
    virtual void ForgetGameLighting(CQuillmarUSBDevice* page) = 0;
    virtual void ForgetProfilePick(CQuillmarUSBDevice* page) = 0;

   protected:
    ~Owner() = default;
  };

  explicit DeviceListAndDiscovery(Owner& owner) : owner_(owner) {}

  // ---- Discovery: its thread and the entries it claims.
  DeviceDiscovery& Discovery() { return discovery_; }
  const std::vector<DeviceMatchEntry>& DeviceEntries() const { return discovery_.Entries(); }

  // ---- Arrival and loss. The handlers answer 1 when handled; 0 makes
  // discovery free the claim (arrival) or repeat the loss later.
  LRESULT OnDeviceArrived(WPARAM index, LPARAM);
  LRESULT OnDeviceRemoved(WPARAM index, LPARAM);
  void OnLinkSwitched(WPARAM position, LPARAM state);
  int FindDeviceKindIndex(int vendorId, int productId, int type, int role) const;
  int FindDeviceEntryIndex(int vendorId, int productId, int type, int role) const;
  bool HasDeviceUI(int index);
  bool HasConnectedPair(int index) const;
  void CreateAllDeviceUIs();
  void DestroyAllDeviceUIs();

  // ---- Cable and receiver. 1 when the device is on its new link (or the
  // switch has started), 0 when the new link failed to open.
  int SwitchLinkMode(int index);
  // The page's connection step now when its timer waits for it (a receiver
  // still looking for its device is left to its queries).
  void FinishConnection(CQuillmarUSBDevice* page);
  // A link query's timer: the receiver asked again. False for an id that
  // is not a link query's.
  bool OnTimer(UINT id);
  int AttachSecondaryInterface(int index, int type);
  void DetachSecondaryInterface(int index, int type);

  // ---- The device bar and its selection.
  CQuillmarUSBDevice* GetSelectedDevice();
  void RemoveDeviceOption(int powerTab, int pageTab);
  void ShowDeviceOption(int position, bool visible, bool select);
  void HideDeviceOption(int position);
  void OnDeviceOptionSelected();
  void SelectPreviousDevice();
  void SelectNextDevice();
  bool FindVisibleDeviceOptions(int& first, int& count);
  bool FindVisibleDeviceOptions();
  DuiLib::CDeviceOptionUI* DeviceOptionAt(int position);
  int DeviceOptionCount();
  // The device-bar items in position order.
  std::vector<DeviceVersionSource> GetDeviceVersionSources();
  int GetSelectedPosition() const { return selectedPosition_; }
  int GetSelectedDeviceType() const { return selectedType_; }
  int GetSelectedDeviceSubType() const { return selectedSubType_; }
  int GetSelectedKeyboardIndex() const { return selectedKeyboard_; }
  int GetSelectedMouseIndex() const { return selectedMouse_; }

  // ---- The pages of each kind. Changed on the UI thread under the lock,
  // which the light synchronisation takes for its copies.
  const std::vector<CQuillmarUSBDevice*>& KindPages(int kind) const;
  LightSyncRunner::Lists PageLists() const {
    return {&mice_, &keyboards_, &mousePads_, &headsets_, &pageListsLock_};
  }
  // Flags every lit page follows (headsets are left out), and the status
  // polls of every page.
  void SetControlLightOnLightPages(int flag);
  void SetPointerOverWindowOnLightPages(int pointer);
  void SetStatusPollPausedOnAllPages(int paused);

 private:
  std::vector<DeviceMatchEntry>& Entries() { return discovery_.Entries(); }
  const std::vector<DeviceMatchEntry>& Entries() const { return discovery_.Entries(); }
  std::vector<CQuillmarUSBDevice*>& KindList(int kind);
  int CreateKindUI(const DeviceKindRoute& route, int entry, int role);
  int ConnectKind(const DeviceKindRoute& route, int index);
  void OnKindLost(const DeviceKindRoute& route, int index);
  void DestroyKindUI(const DeviceKindRoute& route, int index);
  CQuillmarUSBDevice* FindKindPage(const DeviceKindRoute& route, const DeviceMatchEntry& key);
  DuiLib::CDeviceOptionUI* FindOptionOf(CQuillmarUSBDevice* page, int* position = nullptr);
  // The entry a device's page is keyed by, whichever of its interfaces an
  // entry is: its command interface on the cable link (on its own link when
  // it has no twin).
  DeviceMatchEntry PageKey(int index) const;
  bool NoOptionVisible();
  void CancelLinkQuery(CQuillmarUSBDevice* page);
  void OnLinkQueryTimer(int kind);
  void FinishReceiverSwitch(CQuillmarUSBDevice* page);
  void SetFlagOnLightPages(void (CQuillmarUSBDevice::*set)(int), int flag);

  Owner& owner_;
  DeviceDiscovery discovery_;
  std::vector<CQuillmarUSBDevice*> keyboards_;
  std::vector<CQuillmarUSBDevice*> mice_;
  std::vector<CQuillmarUSBDevice*> mousePads_;
  std::vector<CQuillmarUSBDevice*> headsets_;
  mutable std::mutex pageListsLock_;
  std::vector<DuiLib::CMpDevicePowerUI*> powerStrips_;
  int selectedPosition_ = -1;
  int selectedKeyboard_ = -1;
  int selectedMouse_ = -1;
  int selectedType_ = 0;
  int selectedSubType_ = 0;
  // A switch to the receiver waiting for the receiver to report its device.
  struct LinkQuery {
    CQuillmarUSBDevice* page = nullptr;
    int attempts = 0;
  };
  std::array<LinkQuery, 4> linkQueries_{};
  // Interfaces whose command open failed, traced once each.
  std::set<std::string> tracedOpenFailures_;
};

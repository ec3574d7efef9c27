#pragma once

#include <string>
#include <vector>

#include "app/ActionGroupOwner.h"
#include "device/tables/DeviceMatchEntry.h"

namespace DuiLib {
class CControlUI;
}

// The device whose profile combo made the pick is applied 400 ms after the last pick.
inline constexpr UINT TIMER_APPLY_PROFILE = 1055;

// The profile bar's buttons, the delayed apply of a profile picked in the
// combo, and the default names after a language change. The list
// operations belong to the page's profile selector and the transfers to the
// device; here is which run, in which order, after which prompt, and what
// the user is told.
class ProfileCommands {
 public:
  class Owner : public virtual ActionGroupOwner {
   public:
    virtual const std::vector<DeviceMatchEntry>& DeviceEntries() const = 0;
    virtual const std::vector<CQuillmarUSBDevice*>& KindPages(int kind) const = 0;
    virtual std::string GetUserDataFolder() const = 0;
    virtual void StartTimer(UINT id, UINT ms) = 0;
    virtual void StopTimer(UINT id) = 0;
    virtual void ApplySelectedProfile() = 0;
    virtual void SetDeviceSwitchingEnabled(int includeDeviceBar, int enabled) = 0;
    virtual void EndMacroRecordingOnLeave(DuiLib::CControlUI* leftBy) = 0;
    // The page's connection, when it waits on its timer, done now: a profile
    // sent before it would find no key table read and be overwritten by it.
    virtual void FinishConnection(CQuillmarUSBDevice* page) = 0;
    virtual void ResetAudioStyles() = 0;

   protected:
    ~Owner() = default;
  };

  explicit ProfileCommands(Owner& owner) : owner_(owner) {}

  void OnAddProfile();
  void OnCopyProfile();
  void OnDeleteProfile();
  void OnImportProfile();
  void OnExportProfile();
  void OnRenameProfile();
  void OnRestoreDefaults();
  void OnResetProfile();
  // The selected page's profile menu opened or closed.
  void OnProfileMenuToggleClicked();
  // A profile pick of the combo in device's page; a pick waiting on another
  // device is applied first.
  void OnProfilePicked(CQuillmarUSBDevice* device);
  // The picked profile into its device, when its page is still there.
  void ApplySelectedProfile();
  // The waiting pick is done with (its timer fired).
  void ClearPick() { picked_ = nullptr; }
  // A page going away: its waiting pick is dropped.
  void ForgetPick(CQuillmarUSBDevice* page);
  void RebuildProfileNames(int oldIndex, int newIndex);

 private:
  Owner& owner_;
  CQuillmarUSBDevice* picked_ = nullptr;
};

#pragma once

#include <vector>

#include "app/ActionGroupOwner.h"
#include "storage/KeyCodeEntry.h"

// What the selected keyboard's or mouse's key-assignment panel asks of the
// device. A change goes into the page's key list at once; it reaches the
// profile and the device only when the user saves to the device, macros
// first. Until then device switching is off, and Cancel compares the list
// with the one last loaded or sent.
class KeyPageActions {
 public:
  class Owner : public virtual ActionGroupOwner {
   public:
    virtual void ApplyKeySetting() = 0;
    virtual void SaveKeySettingsToDevice() = 0;
    virtual void SetDeviceSwitchingEnabled(int includeDeviceBar, int enabled) = 0;

   protected:
    ~Owner() = default;
  };

  explicit KeyPageActions(Owner& owner) : owner_(owner) {}

  // False while an applied key change has not been sent to the device.
  bool IsDeviceSwitchingEnabled() const { return switchingEnabled_; }
  void SetDeviceSwitchingEnabled(int includeDeviceBar, int enabled);
  void OnKeyButtonClick(int n);
  void OnKeyFunctionSelected();
  void OnMacroRepeatModeSelected();
  void OnKeyModifierChecked(int n);
  void ApplyKeySetting();
  void OnKeyDefaultClicked();
  void OnKeyCancelClicked();
  void SaveKeySettingsToDevice();
  // A key captured for the key-assignment editor (lParam: its KBDLLHOOKSTRUCT).
  void OnHookSingleKey(WPARAM wParam, LPARAM lParam);

 private:
  Owner& owner_;
  // Nothing unsaved; false after a key change not yet sent to the device.
  bool switchingEnabled_ = true;
  // The selected page's key list as last loaded or sent, taken when the
  // first unsent change is applied.
  CQuillmarUSBDevice* sentKeysPage_ = nullptr;
  std::vector<KeyListEntry> sentKeys_;
};

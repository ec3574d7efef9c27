#pragma once

#include <vector>

#include "dui/CDuiString.h"
#include "storage/ProfileRecords.h"

// The lighting modes a page offers: names (language text ids), a visibility
// flag per name (0 hides the mode) and the brightness and speed maxima.
struct LightModeConfig {
  std::vector<DuiLib::CDuiString> names;
  std::vector<int> visible;
  int maxBrightness = 4;
  int maxSpeed = 4;
};

// What a device asks of its page's lighting panel. The panel lives above the
// device layer; it answers GetInterface(kInterfaceName) with this interface.
class ILightControl {
 public:
  static constexpr const char* kInterfaceName = "ILightControl";

  virtual ~ILightControl() = default;
  // The kind of device the panel serves (1 keyboard, 2 mouse, 3 mouse pad, 7 headset).
  virtual void SetDeviceType(int /*type*/) {}
  // Refills the mode list and sets the brightness and speed maxima.
  virtual void InitModeList(const LightModeConfig& /*config*/) {}
  // Shows a music-lighting record in the panel's controls.
  virtual void SetAudioLightInfo(const AudioLightInfo& info) = 0;
  // The record the panel's controls show; takeColourButton 1 also takes the
  // colour button's colour.
  virtual AudioLightInfo GetAudioLightInfo(int takeColourButton) = 0;
  // Shows a lighting record in the panel's controls.
  virtual void SetLightInfo(const LightInfo& /*info*/) {}
  // The custom light group chosen in "light_combo_custommodeSelect"; -1 while
  // none is chosen.
  virtual void SelectCustomMode(int /*group*/) {}
  virtual int GetCustomMode() { return -1; }
  // Shows a lighting mode as chosen (game events).
  virtual void SelectMode(int /*mode*/) {}
  // The light-synchronisation flag (its low byte counts): with it set, the
  // panel may offer the same-effect choice.
  virtual void SetSynchroMode(int /*flag*/) {}
};

#pragma once

#include <vector>

#include "app/ActionGroupOwner.h"

// What the selected device's lighting panel asks of the device. Each action
// reads the panel, changes the device's lighting record, stores it in the
// profile, applies it from memory and sends the parameter block. The same
// effect button carries the selected device's effect to every open device.
class LightingPageActions {
 public:
  class Owner : public virtual ActionGroupOwner {
   public:
    virtual const std::vector<CQuillmarUSBDevice*>& KindPages(int kind) const = 0;

   protected:
    ~Owner() = default;
  };

  explicit LightingPageActions(Owner& owner) : owner_(owner) {}

  void OnLightModeSelected();
  void OnLightBrightnessChanged();
  void OnLightSpeedChanged();
  void OnLightColorfulChanged();
  void OnLightDirectionChanged(int direction);  // 1 left, 0 right
  void OnZzccLightModeSelected();
  void OnCustomLightModeSelected();
  void OnLightPaletteColorChanged();
  void OnLightRedEdited();
  void OnLightGreenEdited();
  void OnLightBlueEdited();
  void OnColorPresetClicked(int n);
  void OnCustomLightFillClicked(int on);
  void OnSameLightModeClicked();
  void OnMouseSettingOptionSelected(int n);
  void OnMouseKeyLightSelectEnd();

 private:
  Owner& owner_;
};

#pragma once

#include "app/ActionGroupOwner.h"

// The mouse's recoil editor and the headset's equaliser, microphone and
// voice-changer panels, passed to the selected device. Each acts only when
// the selected device is of its kind. The recoil editor edits the gun files
// and the download sends all four to the mouse; what could not be done (a
// gun file unreadable or too large for the mouse, an export) is told in a
// box. A headset index outside its panel's range is traced and changes
// nothing.
class RecoilAndHeadsetActions {
 public:
  explicit RecoilAndHeadsetActions(ActionGroupOwner& owner) : owner_(owner) {}

  void OnShootGunSelected(int n);
  void OnShootBulletSelected(int n);
  void OnShootBulletStep(int next);
  void OnShootBulletEdited();
  void OnShootXDirectionChanged();
  void OnShootYDirectionChanged();
  void OnShootResetClicked();
  void OnShootImportClicked();
  void OnShootExportClicked();
  void OnShootSaveClicked();

  void OnMagicEnableChanged();
  void OnMagicVoiceSelected(int n);
  void OnMicInChecked();
  void OnMicInLevelChanged();
  void OnMicMoniterChecked();
  void OnMicMoniterLevelChanged();
  void OnEqBandChanged(int n);
  void OnEqPresetSelected(int n);
  void OnCustomEqSelected();
  void OnCustomEqSaveClicked();
  void OnCustomEqDeleteClicked();

 private:
  ActionGroupOwner& owner_;
};

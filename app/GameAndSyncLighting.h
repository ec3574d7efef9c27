#pragma once

#include <vector>

#include "app/ActionGroupOwner.h"
#include "app/GameLightingQueue.h"
#include "app/light_sync/LightSyncRunner.h"

struct LightInfo;

inline constexpr UINT TIMER_GAME_EVENT_RESTORE = 1066;
// Game lighting waiting for its device to take a new session.
inline constexpr UINT TIMER_GAME_LIGHTING_WRITE = 1067;

// Lighting that is not the user's edit: a game's events switch the selected
// device to the game's mode for five seconds, after which the mode saved by
// Game_Start comes back; and the synchronisation thread steps one shared
// effect into every synchronised device's LEDs.
class GameAndSyncLighting {
 public:
  class Owner : public virtual ActionGroupOwner {
   public:
    virtual const std::vector<CQuillmarUSBDevice*>& KindPages(int kind) const = 0;
    virtual void StartTimer(UINT id, UINT ms) = 0;
    virtual void StopTimer(UINT id) = 0;

   protected:
    ~Owner() = default;
  };

  GameAndSyncLighting(Owner& owner, LightSyncRunner::Lists lists);

  // wParam the kind (0 start: saves the current mode), lParam the mode.
  void OnGameEvent(WPARAM wParam, LPARAM lParam);
  void RestoreAfterGameEvent();
  // Stores a game's lighting in the page's profile and writes it to the
  // device now, or once the device takes a new session (newest state wins).
  void ApplyGameLighting(CQuillmarUSBDevice* page, const LightInfo& info);
  void WriteDueGameLighting();
  // A device going away: its waiting game lighting is dropped.
  void Forget(CQuillmarUSBDevice* page) { waiting_.Forget(page); }

  // Whether two or more devices are shown, on every page's lighting panel.
  void SetSynchroModeOnAllDevices(bool show);
  LightSyncRunner& LightSync() { return sync_; }

 private:
  Owner& owner_;
  LightSyncRunner sync_;
  GameLightingQueue waiting_;
};

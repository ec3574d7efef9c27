#include <algorithm>
#include <string>

#include "app/GameAndSyncLighting.h"
#include "app/MainScreenSize.h"
#include "device/CHidTransport.h"
#include "device/CQuillmarUSBDevice.h"
#include "device/ILightControl.h"
#include "device/light/LightModeTable.h"
#include "device/tables/DeviceKindTable.h"
#include "platform/clock/Clock.h"
#include "platform/trace/DebugOutput.h"

namespace {

constexpr UINT kGameRestoreMs = 5000;
constexpr WPARAM kGameStartKind = 0;
constexpr WPARAM kLastLightingKind = 2;
// A saved mode of 0 or above this restores to mode 1.
constexpr uint8_t kLastRestorableMode = 20;

LightKind LightKindOf(int deviceKind) {
  switch (deviceKind) {
    case DEVKIND_MOUSE:
      return LightKind::Mouse;
    case DEVKIND_MOUSEPAD:
      return LightKind::MousePad;
    case DEVKIND_HEADSET:
      return LightKind::Headset;
    default:
      return LightKind::Keyboard;
  }
}

}  // namespace

GameAndSyncLighting::GameAndSyncLighting(Owner& owner, LightSyncRunner::Lists lists)
    : owner_(owner), sync_(lists, CHidTransport::LightSyncRaised()) {}

// Results of the writes are not examined.
void GameAndSyncLighting::ApplyGameLighting(CQuillmarUSBDevice* page, const LightInfo& info) {
  page->SetLightInfo(info);
  page->SaveProfile();
  waiting_.Add(page);
  WriteDueGameLighting();
}

void GameAndSyncLighting::WriteDueGameLighting() {
  owner_.StopTimer(TIMER_GAME_LIGHTING_WRITE);
  const uint64_t now = platform::CurrentClock().NowMs();
  for (CQuillmarUSBDevice* page : waiting_.TakeReady(now)) {
    // A device lost meanwhile gets nothing; its profile keeps the state.
    if (!page->IsConnectionFinished() || !page->commandTransport.IsOpen()) continue;
    page->ApplyProfile();
    page->WriteParameters(0, 0, 1, MainScreenWidth(), MainScreenHeight());
  }
  if (const std::optional<uint64_t> next = waiting_.NextReadyMs())
    owner_.StartTimer(TIMER_GAME_LIGHTING_WRITE,
                      static_cast<UINT>(std::max<uint64_t>(*next, now + 1) - now));
}

void GameAndSyncLighting::OnGameEvent(WPARAM wParam, LPARAM lParam) {
  CQuillmarUSBDevice* page = owner_.GetSelectedDevice();
  if (page != nullptr && !page->IsConnectionFinished()) {
    // Its profile is not loaded yet: the lighting record is empty and would
    // reach the device as black, and the mode kept for the restore would not
    // be the user's. No restore is armed either.
    DebugOutput("game event " + std::to_string(wParam) +
                " dropped: the selected device is still connecting\n");
    return;
  }
  if (page != nullptr && wParam <= kLastLightingKind) {
    page->commandTransport.SetLightSyncFlag(0);
    const uint8_t mode = static_cast<uint8_t>(lParam & 0xFF);
    int kind = DEVKIND_KEYBOARD;
    for (int k : {DEVKIND_MOUSE, DEVKIND_KEYBOARD, DEVKIND_MOUSEPAD, DEVKIND_HEADSET})
      for (CQuillmarUSBDevice* listed : owner_.KindPages(k))
        if (listed == page) kind = k;
    const bool known = IsLightModeOf(LightKindOf(kind), mode);
    if (known)
      if (ILightControl* panel = page->GetLightControl()) panel->SelectMode(mode);
    LightInfo info = page->GetLightInfo();
    if (wParam == kGameStartKind)
      info.OldLedmode =
          info.SelectItem == 0 || info.SelectItem > kLastRestorableMode ? 1 : info.SelectItem;
    if (known) {
      info.SelectItem = mode;
      ApplyGameLighting(page, info);
    } else {
      DebugOutput("game event: mode " + std::to_string(mode) +
                  " is not a lighting mode of the device\n");
      // Only the saved mode changes: the restore returns to the mode shown.
      page->SetLightInfo(info);
      page->SaveProfile();
    }
  }
  owner_.StartTimer(TIMER_GAME_EVENT_RESTORE, kGameRestoreMs);
}

void GameAndSyncLighting::RestoreAfterGameEvent() {
  CQuillmarUSBDevice* page = owner_.GetSelectedDevice();
  if (page == nullptr || !page->IsConnectionFinished()) return;
  page->commandTransport.SetLightSyncFlag(0);
  LightInfo info = page->GetLightInfo();
  if (ILightControl* panel = page->GetLightControl()) panel->SelectMode(info.OldLedmode);
  info.SelectItem = info.OldLedmode;
  ApplyGameLighting(page, info);
}

void GameAndSyncLighting::SetSynchroModeOnAllDevices(bool show) {
  for (int kind : {DEVKIND_KEYBOARD, DEVKIND_MOUSE, DEVKIND_MOUSEPAD, DEVKIND_HEADSET}) {
    for (CQuillmarUSBDevice* page : owner_.KindPages(kind)) {
      if (ILightControl* panel = page->GetLightControl()) panel->SetSynchroMode(show);
      if (!show) page->commandTransport.SetLightSyncFlag(0);
    }
  }
}

// CMainWnd's game events: Game_Start, Game_End, Game_Kill and Game_Death
// switch the selected device to the game's mode; five seconds after the last
// one the mode saved by Game_Start comes back.
#include <algorithm>
#include <string>

#include "app/CMainWnd.h"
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
    case DEVKIND_MOUSE: return LightKind::Mouse;
    case DEVKIND_MOUSEPAD: return LightKind::MousePad;
    case DEVKIND_HEADSET: return LightKind::Headset;
    default: return LightKind::Keyboard;
  }
}

}  // namespace

// Results of the writes are not examined.
void CMainWnd::ApplyGameLighting(CQuillmarUSBDevice* page, const LightInfo& info) {
  page->SetLightInfo(info);
  page->SaveProfile();
  m_gameLighting.Add(page);
  WriteDueGameLighting();
}

void CMainWnd::WriteDueGameLighting() {
  KillTimer(TIMER_GAME_LIGHTING_WRITE);
  const uint64_t now = platform::CurrentClock().NowMs();
  for (CQuillmarUSBDevice* page : m_gameLighting.TakeReady(now)) {
    // A device lost meanwhile gets nothing; its profile keeps the state.
    if (!page->IsConnectionFinished() || !page->commandTransport.IsOpen()) continue;
    page->ApplyProfile();
    page->WriteParameters(0, 0, 1, ScreenWidth(), ScreenHeight());
  }
  if (const std::optional<uint64_t> next = m_gameLighting.NextReadyMs())
    SetTimer(TIMER_GAME_LIGHTING_WRITE, static_cast<UINT>(std::max<uint64_t>(*next, now + 1) - now));
}

void CMainWnd::OnGameEvent(UINT, WPARAM wParam, LPARAM lParam) {
  CQuillmarUSBDevice* page = GetSelectedDevice();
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
      for (CQuillmarUSBDevice* listed : KindPages(k))
        if (listed == page) kind = k;
    const bool known = IsLightModeOf(LightKindOf(kind), mode);
    if (known)
      if (ILightControl* panel = page->GetLightControl()) panel->SelectMode(mode);
    LightInfo info = page->GetLightInfo();
    if (wParam == kGameStartKind)
      info.OldLedmode = info.SelectItem == 0 || info.SelectItem > kLastRestorableMode
                            ? 1
                            : info.SelectItem;
    if (known) {
      info.SelectItem = mode;
      ApplyGameLighting(page, info);
    } else {
      DebugOutput("game event: mode " + std::to_string(mode) + " is not a lighting mode of the device\n");
      // Only the saved mode changes: the restore returns to the mode shown.
      page->SetLightInfo(info);
      page->SaveProfile();
    }
  }
  SetTimer(TIMER_GAME_EVENT_RESTORE, kGameRestoreMs);
}

void CMainWnd::RestoreAfterGameEvent() {
  CQuillmarUSBDevice* page = GetSelectedDevice();
  if (page == nullptr || !page->IsConnectionFinished()) return;
  page->commandTransport.SetLightSyncFlag(0);
  LightInfo info = page->GetLightInfo();
  if (ILightControl* panel = page->GetLightControl()) panel->SelectMode(info.OldLedmode);
  info.SelectItem = info.OldLedmode;
  ApplyGameLighting(page, info);
}

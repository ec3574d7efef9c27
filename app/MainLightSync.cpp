// CMainWnd's light synchronisation: the thread of slot 8, its steps and the
// synchronisation choice shown on every page.
#include "app/CMainWnd.h"
#include "app/light_sync/LightSyncRunner.h"
#include "device/CQuillmarUSBDevice.h"
#include "device/ILightControl.h"
#include "platform/clock/Clock.h"
#include "platform/sync/Event.h"

void CMainWnd::LightSyncThreadProc(ThreadParam* param) { m_lightSync->Run(*param->stopEvent); }

void CMainWnd::SyncStepBreathing() {
  m_lightSync->PushSyncColor(StepSyncBreathing(m_lightSync->Steps(), GetLightSyncState()));
}

void CMainWnd::SyncStepStatic() { m_lightSync->PushSyncColor(StepSyncStatic(GetLightSyncState())); }

void CMainWnd::SyncStepFlash() {
  m_lightSync->PushSyncColor(
      StepSyncFlash(m_lightSync->Steps(), GetLightSyncState(), platform::GetTickCount()));
}

void CMainWnd::SyncStepColorCycle() {
  m_lightSync->PushSyncColor(StepSyncColorCycle(m_lightSync->Steps(), GetLightSyncState()));
}

void CMainWnd::SyncStepOff() { m_lightSync->PushSyncColor(StepSyncOff()); }

void CMainWnd::PushSyncColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t brightness) {
  m_lightSync->PushSyncColor({red, green, blue, brightness});
}

void CMainWnd::SetSynchroModeOnAllDevices(bool show) {
  for (const auto* list : {&m_KeyboardDevices, &m_MouseDevices, &m_MousePadDevices, &m_HeadsetDevices}) {
    for (CQuillmarUSBDevice* page : *list) {
      if (ILightControl* panel = page->GetLightControl()) panel->SetSynchroMode(show);
      if (!show) page->commandTransport.SetLightSyncFlag(0);
    }
  }
}

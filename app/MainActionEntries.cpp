// CMainWnd's designed entry points of the page actions: each a call into
// the action group that holds its state.
#include "app/CMainWnd.h"

void CMainWnd::LightSyncThreadProc(ThreadParam* param) {
  m_gameAndSync.LightSync().Run(*param->stopEvent);
}

void CMainWnd::OnGameEvent(UINT, WPARAM wParam, LPARAM lParam) {
  m_gameAndSync.OnGameEvent(wParam, lParam);
}

void CMainWnd::SetSynchroModeOnAllDevices(bool show) {
  m_gameAndSync.SetSynchroModeOnAllDevices(show);
}

void CMainWnd::ApplyLanguage(int n) { m_language.Apply(n); }

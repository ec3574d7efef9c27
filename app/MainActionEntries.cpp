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

void CMainWnd::LoadAudioStyles() { m_music.LoadAudioStyles(); }
void CMainWnd::StartMusicCapture() { m_music.StartMusicCapture(); }
void CMainWnd::OnAudioSpectrum() { m_music.OnAudioSpectrum(); }
void CMainWnd::OnHostColorData() { m_music.OnHostColorData(); }
void CMainWnd::OnAudioLightChanged() { m_music.OnAudioLightChanged(); }
void CMainWnd::OnAudioColorTargetChanged() { m_music.OnAudioColorTargetChanged(); }
void CMainWnd::OnAudioPaletteColorChanged() { m_music.OnAudioPaletteColorChanged(); }
void CMainWnd::OnAudioColorEdited(int channel) { m_music.OnAudioColorEdited(channel); }
void CMainWnd::OnAudioColorOptionClicked(int n) { m_music.OnAudioColorOptionClicked(n); }
void CMainWnd::ClearAudioBackgroundColor() { m_music.ClearAudioBackgroundColor(); }

// CMainWnd's music-light styles: AudioFile.json loaded at start-up, stored
// when the music window is confirmed, reset to the default copy with the
// profile, and the music window itself.
#include "app/CMainWnd.h"
#include "app/OpenChild.h"
#include "music/MusicWnd.h"
#include "storage/AudioStyleFile.h"
#include "storage/JsonAccess.h"
#include "storage/ShellServices.h"

using namespace DuiLib;

namespace {

constexpr const char* kAudioLightInfoKey = "AudioLightInfo";

}  // namespace

void CMainWnd::LoadAudioStyles() {
  const CDuiString defaultPath = GetDefaultDataFolder() + "AudioFile" + ".json";
  const std::string userFolder = GetUserDataFolder();
  const CDuiString userPath =
      userFolder.empty() ? CDuiString() : CDuiString(userFolder + "AudioFile.json");
  SetUserAudioFilePath(userPath);
  m_AudioFileDevice = LoadAudioFileDevice(userPath, defaultPath);
  GetAudioStyleInfo();
}

void CMainWnd::SetUserAudioFilePath(const CDuiString& path) {
  if (!path.IsEmpty()) m_UserAudioFilePath = path;
}

AudioStyleInfo CMainWnd::GetAudioStyleInfo() {
  m_AudioStyleInfo = AudioStyleFromJson(JsonMember(m_AudioFileDevice, kAudioLightInfoKey));
  return m_AudioStyleInfo;
}

void CMainWnd::StoreAudioStyleInfo(const AudioStyleInfo& info) {
  m_AudioStyleInfo = info;
  WritableMember(m_AudioFileDevice, kAudioLightInfoKey) = AudioStyleToJson(info);
}

void CMainWnd::SaveAudioStyles() {
  if (WriteAudioFileDevice(m_AudioFileDevice, m_UserAudioFilePath) != 0 &&
      !m_UserAudioFilePath.IsEmpty()) {
    ShowShellMessageBox(GetHWND(), nullptr, "message_text_40", m_nDPI, true, 0);
  }
}

int CMainWnd::WriteAudioFileDevice(const Json::Value& device, const CDuiString& path) {
  return ::WriteAudioFileDevice(device, path);
}

void CMainWnd::ResetAudioStyles() {
  const CDuiString defaultPath = GetDefaultDataFolder() + "AudioFile" + ".json";
  m_AudioFileDevice = ResetAudioFileDevice(m_UserAudioFilePath, defaultPath);
  GetAudioStyleInfo();
}

void CMainWnd::ShowMusicWnd() {
  if (m_hMusicWnd) return;
  MusicWnd music;
  if (!music.Create(m_hWnd, "  ", kChildStyle, kChildExStyle, 0, 0, 369, 276)) return;
  music.SetDPI(m_nDPI);
  const AudioStyleInfo info = GetAudioStyleInfo();
  OpenChild open(m_hMusicWnd, music.GetHWND());
  music.SetAudioLightInfo(info);
  music.CenterWindow();
  if (music.ShowModal() != 1) return;
  StoreAudioStyleInfo(music.GetAudioLightInfo());
  SaveAudioStyles();
}

// CMainWnd's music-light styles: AudioFile.json loaded at start-up, stored
// when the music window is confirmed, reset to the default copy with the
// profile, and the music window itself.
#include "app/CMainWnd.h"
#include "app/OpenChild.h"
#include "music/MusicWnd.h"
#include "platform/trace/DebugOutput.h"
#include "storage/JsonAccess.h"
#include "storage/JsonFileHelper.h"

using namespace DuiLib;

namespace {

constexpr const char* kDeviceKey = "Device";
constexpr const char* kAudioLightInfoKey = "AudioLightInfo";

// The "Device" member when it is an object; anything else counts as absent.
Json::Value DeviceOf(const Json::Value& root) {
  const Json::Value& device = JsonMember(root, kDeviceKey);
  return device.isObject() ? device : Json::Value();
}

// Writes the default file whole as the user file and gives its "Device". A
// default that is missing or no JSON object is never written: the user file
// stays as it is and the styles read empty.
Json::Value CopyDefaultAudioFile(const CDuiString& defaultPath, const CDuiString& userPath) {
  const Json::Value defaults = JsonFileHelper::ReadJsonFile(defaultPath);
  if (!defaults.isObject()) {
    DebugOutput("AudioFile: the default " + defaultPath.str() + " is missing or no JSON object\n");
    return Json::Value();
  }
  if (userPath.IsEmpty()) {
    DebugOutput("AudioFile: no user data folder; the styles last for this run\n");
  } else if (JsonFileHelper::WriteStyledJsonFile(defaults, userPath) != 0) {
    DebugOutput("AudioFile: cannot write " + userPath.str() + "\n");
  }
  return DeviceOf(defaults);
}

}  // namespace

void CMainWnd::LoadAudioStyles() {
  const CDuiString defaultPath = GetDefaultDataFolder() + "AudioFile" + ".json";
  const std::string userFolder = GetUserDataFolder();
  const CDuiString userPath = userFolder.empty() ? CDuiString() : CDuiString(userFolder + "AudioFile.json");
  m_AudioFileDevice =
      userPath.IsEmpty() ? Json::Value() : DeviceOf(JsonFileHelper::ReadJsonFile(userPath));
  SetUserAudioFilePath(userPath);
  if (m_AudioFileDevice.isNull()) m_AudioFileDevice = CopyDefaultAudioFile(defaultPath, userPath);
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

void CMainWnd::SaveAudioStyles() { WriteAudioFileDevice(m_AudioFileDevice, m_UserAudioFilePath); }

int CMainWnd::WriteAudioFileDevice(const Json::Value& device, const CDuiString& path) {
  if (path.IsEmpty()) {
    DebugOutput("AudioFile: no user data folder; the styles last for this run\n");
    return -1;
  }
  Json::Value root = JsonFileHelper::ReadJsonFile(path);
  if (!root.isObject()) root = Json::Value(Json::objectValue);
  root[kDeviceKey] = device;
  const int result = JsonFileHelper::WriteStyledJsonFile(root, path);
  if (result != 0) DebugOutput("AudioFile: cannot write " + path.str() + "\n");
  return result;
}

void CMainWnd::ResetAudioStyles() {
  const CDuiString defaultPath = GetDefaultDataFolder() + "AudioFile" + ".json";
  m_AudioFileDevice = CopyDefaultAudioFile(defaultPath, m_UserAudioFilePath);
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

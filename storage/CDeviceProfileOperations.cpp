// The operations that change a device's profile list. Each re-reads the list
// file and changes nothing (combo box included) unless it still matches the
// combo box; list and combo change only after the files are written.
#include <optional>
#include <utility>

#include "dui/control/CComboUI.h"
#include "dui/core/CPaintManagerUI.h"
#include "platform/trace/DebugOutput.h"
#include "storage/CBasicProfiledata.h"
#include "storage/CDeviceProfileUI.h"
#include "storage/DefaultProfileNames.h"
#include "storage/JsonAccess.h"
#include "storage/ShellServices.h"
#include "storage/TextConversions.h"

using DuiLib::CComboUI;
using DuiLib::CDuiString;

namespace {

constexpr int kHeadsetKind = 7;
// The user's own equalisers survive a headset reset.
constexpr const char* kKeptHeadsetKeys[] = {"CustomEQNameInfo", "CustomEQHzValueInfo"};

}  // namespace

void CDeviceProfileUI::AddProfile() {
  // The command works on the files as the pages last changed them.
  CBasicProfiledata::FlushAllSaves();
  CComboUI* combo = ProfileCombo();
  if (!combo || RefuseWhenFull(combo->GetCount())) return;
  // The smallest number no item carries; at most one more than the items.
  const int language = CurrentLanguageIndex();
  int number = 1;
  while (IsNameTaken(MakeDefaultProfileName(language, number))) ++number;
  AppendProfile(MakeDefaultProfileName(language, number),
                m_JsonHelper.ReadJsonFile(m_DefaultProfilePath), true);
}

void CDeviceProfileUI::DeleteSelectedProfile() {
  // The command works on the files as the pages last changed them.
  CBasicProfiledata::FlushAllSaves();
  CComboUI* combo = ProfileCombo();
  if (!combo) return;
  const int selected = combo->GetCurSel();
  if (selected < 0 || combo->GetCount() <= 1) return;
  const ProfileListFile file = ListFile();
  std::optional<Json::Value> list = file.ReadForChange(combo->GetCount());
  if (!list) return;
  Json::Value removed;
  (*list)["profilelist"].removeIndex(static_cast<Json::ArrayIndex>(selected), &removed);
  (*list)["profileselect"] = selected > 0 ? selected - 1 : 0;
  // The list first: a failed write then leaves the profile and its file.
  if (file.Write(*list) != 0) return;
  m_ProfileList = std::move(*list);
  if (const std::optional<std::string> id = ProfileListFile::SafeId(removed)) {
    file.RemoveProfile(*id);
  } else {
    DebugOutput("profile removed from the list; its unusable id names no file to delete\n");
  }
  combo->RemoveAt(selected);
}

void CDeviceProfileUI::CopySelectedProfile() {
  // The command works on the files as the pages last changed them.
  CBasicProfiledata::FlushAllSaves();
  CComboUI* combo = ProfileCombo();
  if (!combo || RefuseWhenFull(combo->GetCount())) return;
  const int selected = combo->GetCurSel();
  if (selected < 0) return;
  CDuiString name = combo->GetItemAt(selected)->GetText();
  do {
    CDuiString copy;
    copy.Format("%s copy", name);
    name = copy;
  } while (IsNameTaken(name));
  // The source is the selected entry of the list as it is on disk now.
  const ProfileListFile file = ListFile();
  std::optional<Json::Value> list = file.ReadForChange(combo->GetCount());
  if (!list) return;
  const Json::Value& entry = JsonItem(JsonMember(*list, "profilelist"), selected);
  const std::optional<std::string> id = ProfileListFile::SafeId(entry);
  AppendProfile(name, id ? file.ReadProfile(*id) : Json::Value(), false);
}

void CDeviceProfileUI::ImportProfile(const CDuiString& path) {
  // The command works on the files as the pages last changed them.
  CBasicProfiledata::FlushAllSaves();
  CComboUI* combo = ProfileCombo();
  if (!combo || RefuseWhenFull(combo->GetCount())) return;
  CDuiString name = m_JsonHelper.GetFileTitle(path);
  for (int suffix = 1; IsNameTaken(name); ++suffix) name.AppendFormat("(%d)", suffix);
  AppendProfile(name, m_JsonHelper.ReadJsonFile(path), false);
}

void CDeviceProfileUI::ExportSelectedProfile(const CDuiString& path) {
  // The command works on the files as the pages last changed them.
  CBasicProfiledata::FlushAllSaves();
  CComboUI* combo = ProfileCombo();
  if (!combo || combo->GetCurSel() < 0) return;
  const ProfileListFile file = ListFile();
  std::optional<Json::Value> list = file.ReadForChange(combo->GetCount());
  if (!list) return;
  const Json::Value& entry = JsonItem(JsonMember(*list, "profilelist"), combo->GetCurSel());
  const std::optional<std::string> id = ProfileListFile::SafeId(entry);
  const Json::Value document = id ? file.ReadProfile(*id) : Json::Value();
  if (document.isNull()) {
    DebugOutput("export: the selected profile cannot be read; " + path.str() + " not written\n");
    return;
  }
  if (const int result = m_JsonHelper.WriteStyledJsonFile(document, path); result != 0) {
    DebugOutput("export: " + path.str() + " could not be written (" + std::to_string(result) +
                ")\n");
  }
}

void CDeviceProfileUI::ResetSelectedProfile() {
  // The command works on the files as the pages last changed them.
  CBasicProfiledata::FlushAllSaves();
  CComboUI* combo = ProfileCombo();
  if (!combo || combo->GetCurSel() < 0) return;
  const ProfileListFile file = ListFile();
  std::optional<Json::Value> list = file.ReadForChange(combo->GetCount());
  if (!list) return;
  const Json::Value& entry = JsonItem(JsonMember(*list, "profilelist"), combo->GetCurSel());
  const std::optional<std::string> id = ProfileListFile::SafeId(entry);
  if (!id) {
    DebugOutput("reset: the selected profile has an unusable id; nothing written\n");
    return;
  }
  Json::Value document = m_JsonHelper.ReadJsonFile(m_DefaultProfilePath);
  if (m_DeviceKind == kHeadsetKind) {
    const Json::Value current = file.ReadProfile(*id);
    const Json::Value& currentDevice = JsonItem(JsonMember(current, "Device"), 0);
    if (!document.isObject()) document = Json::Value(Json::objectValue);
    Json::Value& device = WritableItem(WritableMember(document, "Device"), 0);
    for (const char* key : kKeptHeadsetKeys) {
      WritableMember(device, key) = JsonMember(currentDevice, key);
    }
  }
  file.WriteProfile(std::move(document), ProfileListFile::EntryName(entry), *id);
}

int CDeviceProfileUI::RenameSelectedProfile(const CDuiString& name) {
  // The command works on the files as the pages last changed them.
  CBasicProfiledata::FlushAllSaves();
  CComboUI* combo = ProfileCombo();
  if (!combo) return 0;
  if (IsBlank(name)) return 2;
  const int selected = combo->GetCurSel();
  if (selected < 0) return 0;
  if (IsNameTaken(name, selected)) return 0;
  const ProfileListFile file = ListFile();
  std::optional<Json::Value> list = file.ReadForChange(combo->GetCount());
  if (!list) return -1;
  Json::Value& entry = (*list)["profilelist"][static_cast<Json::ArrayIndex>(selected)];
  if (!entry.isObject()) file.RepairEntry(entry);
  entry["profilename"] = WideToUtf8(name);
  if (file.Write(*list) != 0) return -1;
  const std::optional<std::string> id = ProfileListFile::SafeId(entry);  // before the list moves
  m_ProfileList = std::move(*list);
  if (id) file.SetProfileName(*id, name);
  combo->GetItemAt(selected)->SetText(name);
  SetNameEditText(name);
  combo->NeedUpdate();
  return 1;
}

bool CDeviceProfileUI::RefuseWhenFull(int count) {
  if (count < MaxProfiles) return false;
  const int dpi = m_pManager && m_pManager->GetDPIObj()->GetScale() == 150 ? 144 : 96;
  ShowShellMessageBox(nullptr, nullptr, "message_text_30", dpi, true, 0);
  return true;
}

void CDeviceProfileUI::AppendProfile(const CDuiString& name, Json::Value document,
                                     bool selectInList) {
  CComboUI* combo = ProfileCombo();
  const ProfileListFile file = ListFile();
  std::optional<Json::Value> list = file.ReadForChange(combo->GetCount());
  if (!list) return;
  Json::Value entry = file.MakeEntry(name);
  const std::string id = JsonString(entry, "profileUUID");
  if (id.empty() || file.WriteProfile(std::move(document), name, id) != 0) {
    const int dpi = m_pManager && m_pManager->GetDPIObj()->GetScale() == 150 ? 144 : 96;
    ShowShellMessageBox(nullptr, nullptr, "message_text_profile_not_created", dpi, true, 0);
    return;
  }
  Json::Value& items = (*list)["profilelist"];
  items.append(std::move(entry));
  if (selectInList) (*list)["profileselect"] = static_cast<int>(items.size()) - 1;
  if (file.Write(*list) != 0) {
    file.RemoveProfile(id);
    return;
  }
  m_ProfileList = std::move(*list);
  AppendItem(name);
}

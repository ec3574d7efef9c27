#include "storage/CDeviceProfileUI.h"

#include <optional>
#include <utility>
#include <vector>

#include "dui/control/CComboUI.h"
#include "dui/control/CEditUI.h"
#include "dui/control/CListElementUI.h"
#include "dui/control/COptionUI.h"
#include "dui/core/CPaintManagerUI.h"
#include "platform/trace/DebugOutput.h"
#include "skin/SkinContract.h"
#include "storage/CBasicProfiledata.h"
#include "storage/DefaultProfileNames.h"
#include "storage/JsonAccess.h"
#include "storage/LanguageIndex.h"
#include "storage/ShellServices.h"
#include "storage/TextConversions.h"

using DuiLib::CComboUI;
using DuiLib::CContainerUI;
using DuiLib::CControlUI;
using DuiLib::CDuiString;
using DuiLib::CEditUI;
using DuiLib::COptionUI;

namespace {

// Page tabs each device kind hides and shows; the others keep the skin's state.
struct KindTabs {
  int kind;
  std::array<const char*, 4> hidden;
  std::array<const char*, 3> shown;
};
constexpr KindTabs kKindTabs[] = {
    {1, {"cursor_Op_tab"}, {}},
    {2, {}, {}},
    {3, {"cursor_Op_tab", "macro_Op_tab", "system_Op_tab", "key_Op_tab"}, {}},
    {7,
     {"cursor_Op_tab", "macro_Op_tab", "system_Op_tab", "key_Op_tab"},
     {"6533_voice_Op_tab", "magic_Op_tab", "Virtual7.1_Op_tab"}},
};

}  // namespace

CDeviceProfileUI::CDeviceProfileUI() = default;
CDeviceProfileUI::~CDeviceProfileUI() = default;

CControlUI* CDeviceProfileUI::CreateControl() { return new CDeviceProfileUI; }

void CDeviceProfileUI::SetDeviceKind(int kind) { m_DeviceKind = kind; }

void CDeviceProfileUI::SetFolders(const CDuiString& profileFolder,
                                  const CDuiString& defaultProfilePath) {
  m_ProfileFolder = profileFolder;
  m_DefaultProfilePath = defaultProfilePath;
}

void CDeviceProfileUI::InitProfiles() {
  const int language = GetLanguageIndex();
  const ProfileListFile file = ListFile();
  bool stored = false;
  m_ProfileList = file.LoadForStart(language, &stored);
  CComboUI* combo = ProfileCombo();
  if (!combo) return;
  combo->RemoveAll();
  Json::Value& items = m_ProfileList["profilelist"];
  bool changed = false;
  for (Json::Value& entry : items) {
    CDuiString name = ProfileListFile::EntryName(entry);
    // Default names follow the interface language, in the list and the file.
    if (const std::optional<int> number = DefaultProfileNameNumber(name)) {
      const CDuiString wanted = MakeDefaultProfileName(language, *number);
      if (wanted != name) {
        entry["profilename"] = WideToUtf8(wanted);
        name = wanted;
        changed = true;
      }
      // A list that is not stored names no profile file to touch.
      const std::optional<std::string> id = ProfileListFile::SafeId(entry);
      if (id && stored) file.SetProfileName(*id, wanted);
    }
    AppendItem(name);
  }
  const int selected = JsonInt(m_ProfileList, "profileselect");
  const Json::Value& selectedName = JsonMember(JsonItem(items, selected), "profilename");
  if (JsonMember(m_ProfileList, "profilename") != selectedName) {
    m_ProfileList["profilename"] = selectedName;
    changed = true;
  }
  if (changed && stored) file.Write(m_ProfileList);
  SelectProfile(selected, false);
  ApplyPageTabVisibility();
}

bool CDeviceProfileUI::SelectProfile(int index, bool notify) {
  // What the pages changed reaches the file they were loaded from first.
  CBasicProfiledata::FlushAllSaves();
  CComboUI* combo = ProfileCombo();
  if (!combo) return false;
  const ProfileListFile file = ListFile();
  std::optional<Json::Value> list = file.ReadForChange(combo->GetCount());
  if (!list) return false;
  if (index < 0 || index >= combo->GetCount()) {
    DebugOutput("profile selection " + std::to_string(index) + " is outside the list\n");
    return false;
  }
  combo->SelectItem1(index, true, notify);
  SetNameEditText(combo->GetItemAt(index)->GetText());
  m_ProfileList = std::move(*list);
  const Json::Value& stored = JsonMember(m_ProfileList, "profileselect");
  bool changed = !stored.isIntegral() || JsonInt(stored) != index;
  m_ProfileList["profileselect"] = index;
  Json::Value& entry = m_ProfileList["profilelist"][static_cast<Json::ArrayIndex>(index)];
  changed |= file.RepairEntry(entry);
  m_SelectedProfileId = Utf8ToDuiString(JsonString(entry, "profileUUID"));
  if (changed) file.Write(m_ProfileList);
  return true;
}

int CDeviceProfileUI::GetSelectedIndex() {
  CComboUI* combo = ProfileCombo();
  return combo ? combo->GetCurSel() : -1;
}

int CDeviceProfileUI::GetProfileCount() {
  CComboUI* combo = ProfileCombo();
  return combo ? combo->GetCount() : 0;
}

int CDeviceProfileUI::GetListSelection() const { return JsonInt(m_ProfileList, "profileselect"); }

CDuiString CDeviceProfileUI::GetNameEditText() {
  CEditUI* edit = NameEdit();
  return edit ? edit->GetText() : CDuiString();
}

void CDeviceProfileUI::SetNameEditText(const CDuiString& text) {
  if (CEditUI* edit = NameEdit()) edit->SetText(text);
}

void CDeviceProfileUI::ShowProfileMenu(int show) {
  if (CContainerUI* menu = ProfileMenu()) menu->SetVisible(show != 0);
}

bool CDeviceProfileUI::IsProfileMenuVisible() {
  CContainerUI* menu = ProfileMenu();
  return menu && menu->IsVisible();
}

int CDeviceProfileUI::LoadProfileList() {
  m_ScanList = m_JsonHelper.ReadJsonFile(ListFile().ListPath());
  const Json::Value& items = JsonMember(m_ScanList, "profilelist");
  return items.isArray() ? static_cast<int>(items.size()) : 0;
}

CDuiString CDeviceProfileUI::GetProfilePath(int index) const {
  const Json::Value& entry = JsonItem(JsonMember(m_ScanList, "profilelist"), index);
  const std::optional<std::string> id = ProfileListFile::SafeId(entry);
  return id ? ListFile().ProfilePath(*id) : CDuiString();
}

void CDeviceProfileUI::SelectPageTab(int number) {
  for (int i = 0; i < kPageTabCount; ++i) {
    if (!m_pPageTabs[i]) {
      CControlUI* found = FindChild(kPageTabNames[i]);
      m_pPageTabs[i] = found ? static_cast<COptionUI*>(found->GetInterface("Option")) : nullptr;
    }
    if (!m_pPageTabs[i]) return;
  }
  for (int i = 0; i < kPageTabCount; ++i) m_pPageTabs[i]->Selected(i + 1 == number, false);
}

int CDeviceProfileUI::GetLanguageIndex() {
  return LanguageIndexFromSettings(ShellSettingsStore(), GetDefaultDataFolder() + "Language.config");
}

CDuiString CDeviceProfileUI::GetDefaultDataFolder() {
  return DuiLib::CPaintManagerUI::GetInstancePath() + "DefaultData/";
}

void CDeviceProfileUI::RenameDefaultProfiles(int oldIndex, int newIndex) {
  // The command works on the files as the pages last changed them.
  CBasicProfiledata::FlushAllSaves();
  CComboUI* combo = ProfileCombo();
  if (!combo) return;
  std::vector<std::pair<int, CDuiString>> renamed;
  for (int i = 0; i < combo->GetCount(); ++i) {
    const CDuiString name = combo->GetItemAt(i)->GetText();
    for (int number = 1; number <= kMaxDefaultNameNumber; ++number) {
      if (IsDefaultProfileName(name, oldIndex, number)) {
        const CDuiString wanted = MakeDefaultProfileName(newIndex, number);
        if (wanted != name) renamed.emplace_back(i, wanted);
        break;
      }
    }
  }
  const ProfileListFile file = ListFile();
  std::optional<Json::Value> list = file.ReadForChange(combo->GetCount());
  if (!list) return;
  Json::Value& items = (*list)["profilelist"];
  for (const auto& [index, name] : renamed) {
    Json::Value& entry = items[static_cast<Json::ArrayIndex>(index)];
    if (!entry.isObject()) file.RepairEntry(entry);
    entry["profilename"] = WideToUtf8(name);
  }
  const Json::Value& selectedName =
      JsonMember(JsonItem(items, JsonInt(*list, "profileselect")), "profilename");
  const bool topChanged = JsonMember(*list, "profilename") != selectedName;
  if (topChanged) (*list)["profilename"] = selectedName;
  if ((topChanged || !renamed.empty()) && file.Write(*list) != 0) return;
  m_ProfileList = std::move(*list);
  for (const auto& [index, name] : renamed) {
    const Json::Value& entry = JsonItem(JsonMember(m_ProfileList, "profilelist"), index);
    if (const std::optional<std::string> id = ProfileListFile::SafeId(entry))
      file.SetProfileName(*id, name);
    combo->GetItemAt(index)->SetText(name);
  }
  if (CControlUI* selected = combo->GetItemAt(combo->GetCurSel())) {
    SetNameEditText(selected->GetText());
  }
  combo->NeedUpdate();
}

CComboUI* CDeviceProfileUI::ProfileCombo() {
  if (!m_pProfileCombo) {
    CControlUI* found = FindChild(skin::DeviceProfile_xml::device_profile_combo);
    m_pProfileCombo = found ? static_cast<CComboUI*>(found->GetInterface("Combo")) : nullptr;
  }
  return m_pProfileCombo;
}

CEditUI* CDeviceProfileUI::NameEdit() {
  if (!m_pNameEdit) {
    CControlUI* found = FindChild(skin::DeviceProfile_xml::device_profile_name_edit);
    m_pNameEdit = found ? static_cast<CEditUI*>(found->GetInterface("Edit")) : nullptr;
  }
  return m_pNameEdit;
}

CContainerUI* CDeviceProfileUI::ProfileMenu() {
  if (!m_pProfileMenu) {
    CControlUI* found = FindChild(skin::DeviceProfile_xml::profile_menu_layout);
    m_pProfileMenu = found ? static_cast<CContainerUI*>(found->GetInterface("Container")) : nullptr;
  }
  return m_pProfileMenu;
}

CControlUI* CDeviceProfileUI::FindChild(const char* name) {
  return m_pManager ? m_pManager->FindSubControlByName(this, name) : nullptr;
}

ProfileListFile CDeviceProfileUI::ListFile() const {
  return ProfileListFile(m_ProfileFolder, m_DefaultProfilePath);
}

bool CDeviceProfileUI::IsNameTaken(const CDuiString& name, int skip) {
  CComboUI* combo = ProfileCombo();
  if (!combo) return false;
  for (int i = 0; i < combo->GetCount(); ++i) {
    if (i != skip && combo->GetItemAt(i)->GetText().CompareCaseFolded(name.view()) == 0) {
      return true;
    }
  }
  return false;
}

void CDeviceProfileUI::AppendItem(const CDuiString& name) {
  auto* item = new DuiLib::CListLabelElementUI;
  item->SetFixedHeight(ProfileListItemHeight);
  item->SetText(name);
  ProfileCombo()->Add(item);
}

void CDeviceProfileUI::ApplyPageTabVisibility() {
  for (const KindTabs& tabs : kKindTabs) {
    if (tabs.kind != m_DeviceKind) continue;
    for (const char* name : tabs.hidden)
      if (CControlUI* tab = name ? FindChild(name) : nullptr) tab->SetVisible(false);
    for (const char* name : tabs.shown)
      if (CControlUI* tab = name ? FindChild(name) : nullptr) tab->SetVisible(true);
  }
}

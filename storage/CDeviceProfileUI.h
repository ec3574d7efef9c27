#pragma once

#include <json/value.h>

#include <array>

#include "dui/CDuiString.h"
#include "dui/layout/CHorizontalLayoutUI.h"
#include "storage/JsonFileHelper.h"
#include "storage/ProfileListFile.h"

namespace DuiLib {
class CComboUI;
class CEditUI;
class COptionUI;
class CContainerUI;
}  // namespace DuiLib

// The profile selector of a device page: the device's profile list in a
// combo box, the selected profile, the default names in the interface
// language, the page tabs of the device kind, and the operations that
// change the list. Owns the device's ProfileList.ini and the profile files it
// names. Child controls come from the skin and are looked up below this
// control on first use; without one, an operation does nothing and answers
// -1, "" or false. UI thread only.
class CDeviceProfileUI : public DuiLib::CHorizontalLayoutUI {
 public:
  static constexpr int ProfileListItemHeight = 30;
  static constexpr int MaxProfiles = ProfileListFile::MaxProfiles;
  static constexpr int kPageTabCount = 8;
  // The tabs by number 1 to 8.
  static constexpr const char* kPageTabNames[kPageTabCount] = {
      "deng_Op_tab",   "key_Op_tab",        "macro_Op_tab", "system_Op_tab",
      "cursor_Op_tab", "6533_voice_Op_tab", "magic_Op_tab", "Virtual7.1_Op_tab"};

  CDeviceProfileUI();
  ~CDeviceProfileUI() override;

  // The skin's factory under the class name "CDeviceProfileUI".
  static DuiLib::CControlUI* CreateControl();

  void SetDeviceKind(int kind);
  // folder ends in a separator; defaultProfilePath is the kind's template.
  void SetFolders(const DuiLib::CDuiString& profileFolder,
                  const DuiLib::CDuiString& defaultProfilePath);
  // Loads (or makes) the list, re-texts default names into the interface
  // language, fills the combo box, selects the stored profile and shows the
  // page tabs of the device kind.
  void InitProfiles();
  // Selects the entry in the combo box (notify: raise "itemselect") and in
  // the list file; the selected identifier follows. False, with nothing
  // changed, for an index outside the list or a list file that no longer
  // matches the combo box.
  bool SelectProfile(int index, bool notify);
  int GetSelectedIndex();
  // The number of profiles the combo box holds.
  int GetProfileCount();
  // The list's "profileselect" as last read or written.
  int GetListSelection() const;
  DuiLib::CDuiString GetSelectedProfileId() const { return m_SelectedProfileId; }
  DuiLib::CDuiString GetNameEditText();
  void SetNameEditText(const DuiLib::CDuiString& text);
  void ShowProfileMenu(int show);
  bool IsProfileMenuVisible();
  // Reads the list file for GetProfilePath; the number of its profiles.
  int LoadProfileList();
  // <folder><profileUUID>.Json of entry index of the last LoadProfileList;
  // "" for an entry outside it or with an unusable identifier.
  DuiLib::CDuiString GetProfilePath(int index) const;
  // Marks tab number (1 to 8) selected and the others not, without
  // notifications; only when all eight tabs exist.
  void SelectPageTab(int number);
  // The interface language index kept in the settings store.
  int GetLanguageIndex();
  DuiLib::CDuiString GetDefaultDataFolder();
  // Gives the profiles that carry the old language's default name the new
  // language's, in the combo box, the list and their profile files at once,
  // and the list's "profilename" the selected entry's name. Nothing changes
  // when the list file no longer matches the combo box.
  void RenameDefaultProfiles(int oldIndex, int newIndex);

  // The list operations. Add, copy and import refuse at MaxProfiles with the
  // message "message_text_30"; nothing changes when the list file no longer
  // matches the combo box.
  void AddProfile();
  void DeleteSelectedProfile();
  void CopySelectedProfile();
  void ImportProfile(const DuiLib::CDuiString& path);
  void ExportSelectedProfile(const DuiLib::CDuiString& path);
  void ResetSelectedProfile();
  // 1 done, 0 another profile has the name, 2 the name is blank, -1 the
  // list could not be read or written (nothing changed, traced).
  int RenameSelectedProfile(const DuiLib::CDuiString& name);

 private:
  DuiLib::CComboUI* ProfileCombo();
  DuiLib::CEditUI* NameEdit();
  DuiLib::CContainerUI* ProfileMenu();
  DuiLib::CControlUI* FindChild(const char* name);
  ProfileListFile ListFile() const;
  // Whether a combo item other than skip carries the name, ignoring case.
  bool IsNameTaken(const DuiLib::CDuiString& name, int skip = -1);
  void AppendItem(const DuiLib::CDuiString& name);
  // Shows "message_text_30" and answers true when the combo box is full.
  bool RefuseWhenFull(int count);
  // Appends a profile whose file is document (the keys set alone when it is
  // no object) with name and a new id; selectInList: the list names it selected.
  void AppendProfile(const DuiLib::CDuiString& name, Json::Value document, bool selectInList);
  void ApplyPageTabVisibility();

  int m_DeviceKind = 0;
  DuiLib::CDuiString m_ProfileFolder;
  DuiLib::CDuiString m_DefaultProfilePath;
  DuiLib::CDuiString m_SelectedProfileId;
  Json::Value m_ProfileList;
  JsonFileHelper m_JsonHelper;
  Json::Value m_ScanList;
  DuiLib::CComboUI* m_pProfileCombo = nullptr;
  DuiLib::CEditUI* m_pNameEdit = nullptr;
  std::array<DuiLib::COptionUI*, kPageTabCount> m_pPageTabs{};
  DuiLib::CContainerUI* m_pProfileMenu = nullptr;
};

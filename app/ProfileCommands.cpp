#include "app/ProfileCommands.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "app/DevicePageOf.h"
#include "app/FileDialogRequests.h"
#include "app/MainScreenSize.h"
#include "device/CQuillmarUSBDevice.h"
#include "device/IKeySetControl.h"
#include "device/keyboard/CQuillmarKeyboardDevice.h"
#include "device/mouse/CQuillmarMouseDevice.h"
#include "device/tables/DeviceKindTable.h"
#include "device/tables/DeviceTypes.h"
#include "dui/core/CControlUI.h"
#include "dui/core/CPaintManagerUI.h"
#include "dui/core/CResourceManager.h"
#include "platform/desktop/FileDialog.h"
#include "platform/trace/DebugOutput.h"
#include "skin/SkinContract.h"
#include "storage/CDeviceProfileUI.h"
#include "storage/JsonAccess.h"
#include "storage/JsonFileHelper.h"
#include "storage/ShellServices.h"

using DuiLib::CDuiString;

namespace {

constexpr const char kColorMemoryFile[] = "color_option_info.config";

constexpr int kConfirmOnly = 0;
constexpr int kConfirmOrCancel = 1;

// The key-assignment area hidden and its inputs back at their start.
void CloseKeyPanel(CQuillmarUSBDevice* page) {
  if (IKeySetControl* panel = KeyPanelOf(page)) {
    panel->ShowKeySetLayout(false);
    panel->ResetInputs();
  }
}

// A macro recording does not run on across a change of profile: it ends
// first, saved, without the click on the selected page's control that started
// the command (nor the prompt or dialog that follows, which it would record).
void EndRecordingBy(ProfileCommands::Owner& owner, CQuillmarUSBDevice* page, const char* control) {
  CDeviceProfileUI* profiles = page ? page->GetProfilePanel() : nullptr;
  owner.EndMacroRecordingOnLeave(profiles ? profiles->FindSubControl(control) : nullptr);
}
void EndRecordingBy(ProfileCommands::Owner& owner, const char* control) {
  EndRecordingBy(owner, owner.GetSelectedDevice(), control);
}

// Asks the user with the text of a language id; true when confirmed.
bool Confirm(ProfileCommands::Owner& owner, const char* textId) {
  return ShowShellMessageBox(owner.OwnerHandle(), nullptr, textId, owner.GetDPI(), true,
                             kConfirmOrCancel) == 1;
}

// The text of a language id in the current language, as the hidden label
// "str_test" shows it.
CDuiString ShownText(ProfileCommands::Owner& owner, const char* textId) {
  if (DuiLib::CControlUI* label = owner.Skin().FindControl(skin::main_xml::str_test)) {
    label->SetText(textId);
    return label->GetText();
  }
  return DuiLib::CResourceManager::GetInstance()->GetText(textId);
}

// Sends the macros the keys use; false when they do not fit the device (the
// user has been told by how much) and the command must stop.
bool DownloadMacros(ProfileCommands::Owner& owner, CQuillmarUSBDevice& device) {
  const int result = device.WriteMacros(device.GetMacroList());
  if (result == 0) return true;
  if (result == -1) {
    ShowShellMessageBox(owner.OwnerHandle(), nullptr, "message_text_7", owner.GetDPI(), true,
                        kConfirmOnly);
    return true;
  }
  // The translation is a format; the checked Format never reads an argument
  // that is not passed, whatever conversions the text holds.
  CDuiString text;
  text.Format(ShownText(owner, "message_text_16").GetData(), result);
  ShowShellMessageBox(owner.OwnerHandle(), nullptr, text, owner.GetDPI(), false, kConfirmOnly);
  return false;
}

int SendParameterBlock(CQuillmarUSBDevice& device) {
  return device.WriteParameters(0, 0, 1, MainScreenWidth(), MainScreenHeight());
}

// Loads the selector's entry at index into the device and its page and sends
// it: parameter block, macros, key table. Nothing without a usable index.
void ApplyProfileAt(ProfileCommands::Owner& owner, CQuillmarUSBDevice& device,
                    CDeviceProfileUI& profiles, int index) {
  if (index < 0) return;
  // The connection reads the tables and takes the device's lighting into the
  // profile it holds; the chosen one is sent after it, whole.
  owner.FinishConnection(&device);
  // A list file that no longer matches the combo refuses the choice; the
  // device then stays on the profile it holds.
  if (!profiles.SelectProfile(index, false)) return;
  device.SetProfileName(profiles.GetSelectedProfileId());
  device.LoadProfile();
  device.ClearMissingMacroKeys();
  device.RefreshPage();
  CloseKeyPanel(&device);
  SendParameterBlock(device);
  if (!DownloadMacros(owner, device)) return;
  device.WriteStoredKeyTable(0);
}

bool IsKindPage(const ProfileCommands::Owner& owner, const CQuillmarUSBDevice* device) {
  for (int kind = 0; kind < static_cast<int>(kDeviceKindCount); ++kind)
    for (const CQuillmarUSBDevice* page : owner.KindPages(kind))
      if (page == device) return true;
  return false;
}

// A document that can be imported as a profile: an object naming itself.
bool IsProfileDocument(const Json::Value& document) {
  return !JsonMember(document, "profilename").isNull() &&
         !JsonMember(document, "profileUUID").isNull();
}

}  // namespace

void ProfileCommands::OnAddProfile() {
  EndRecordingBy(owner_, skin::DeviceProfile_xml::device_add_btn);
  if (!Confirm(owner_, "message_text_27")) return;
  CQuillmarUSBDevice* device = owner_.GetSelectedDevice();
  CDeviceProfileUI* profiles = device ? device->GetProfilePanel() : nullptr;
  if (!profiles) return;
  const int before = profiles->GetProfileCount();
  profiles->AddProfile();
  if (profiles->GetProfileCount() <= before) return;
  // The list now names the new profile as selected; combo and device follow
  // it, so the next start opens the profile that is in use.
  ApplyProfileAt(owner_, *device, *profiles, profiles->GetListSelection());
}

void ProfileCommands::OnCopyProfile() {
  EndRecordingBy(owner_, skin::DeviceProfile_xml::device_copy_btn);
  if (!Confirm(owner_, "message_text_26")) return;
  CQuillmarUSBDevice* device = owner_.GetSelectedDevice();
  if (CDeviceProfileUI* profiles = device ? device->GetProfilePanel() : nullptr)
    profiles->CopySelectedProfile();
}

void ProfileCommands::OnDeleteProfile() {
  EndRecordingBy(owner_, skin::DeviceProfile_xml::device_sub_btn);
  if (!Confirm(owner_, "message_text_29")) return;
  CQuillmarUSBDevice* device = owner_.GetSelectedDevice();
  CDeviceProfileUI* profiles = device ? device->GetProfilePanel() : nullptr;
  if (!profiles) return;
  const int before = profiles->GetProfileCount();
  profiles->DeleteSelectedProfile();
  if (profiles->GetProfileCount() >= before) return;
  // The device must leave the deleted profile, or its next change would
  // write the deleted file again outside the list.
  ApplyProfileAt(owner_, *device, *profiles, profiles->GetListSelection());
}

void ProfileCommands::OnImportProfile() {
  CQuillmarUSBDevice* device = owner_.GetSelectedDevice();
  CDeviceProfileUI* profiles = device ? device->GetProfilePanel() : nullptr;
  if (!profiles || profiles->GetSelectedIndex() == -1) return;
  EndRecordingBy(owner_, device, skin::DeviceProfile_xml::device_import_btn);
  const std::optional<std::string> path =
      platform::ShowOpenFileDialog(OpenFileRequestOf(kProfileImportDialog, owner_.OwnerHandle()));
  if (!path || path->empty()) return;
  // Anything but a profile is ignored without a word.
  if (!IsProfileDocument(JsonFileHelper::ReadJsonFile(*path))) {
    DebugOutput("import: " + *path + " is not a profile; ignored\n");
    return;
  }
  profiles->ImportProfile(*path);
}

void ProfileCommands::OnExportProfile() {
  CQuillmarUSBDevice* device = owner_.GetSelectedDevice();
  CDeviceProfileUI* profiles = device ? device->GetProfilePanel() : nullptr;
  if (!profiles || profiles->GetSelectedIndex() == -1) return;
  const std::optional<std::string> path =
      platform::ShowSaveFileDialog(SaveFileRequestOf(kProfileExportDialog, owner_.OwnerHandle()));
  if (!path || path->empty()) return;
  profiles->ExportSelectedProfile(*path);
}

void ProfileCommands::OnRenameProfile() {
  CQuillmarUSBDevice* device = owner_.GetSelectedDevice();
  CDeviceProfileUI* profiles = device ? device->GetProfilePanel() : nullptr;
  if (!profiles) return;
  const CDuiString name = profiles->GetNameEditText();
  if (name.IsEmpty()) return;
  const char* refusal = nullptr;
  switch (profiles->RenameSelectedProfile(name)) {
    case 0:
      refusal = "message_text_5";
      break;
    case 2:
      refusal = "message_text_25";
      break;
    default:
      break;
  }
  if (refusal) ShowShellMessageBox(nullptr, nullptr, refusal, owner_.GetDPI(), true, kConfirmOnly);
}

void ProfileCommands::OnRestoreDefaults() {
  EndRecordingBy(owner_, skin::DeviceProfile_xml::default_btn);
  if (!Confirm(owner_, "message_text_22")) return;
  CQuillmarUSBDevice* device = owner_.GetSelectedDevice();
  if (!device) return;
  owner_.FinishConnection(device);
  device->LoadDefaultProfile();
  device->WriteStoredKeyTable(0);
  SendParameterBlock(*device);
}

void ProfileCommands::OnProfileMenuToggleClicked() {
  CQuillmarUSBDevice* page = owner_.GetSelectedDevice();
  if (!page) return;
  if (CDeviceProfileUI* profile = page->GetProfilePanel())
    profile->ShowProfileMenu(profile->IsProfileMenuVisible() ? 0 : 1);
}

void ProfileCommands::OnResetProfile() {
  EndRecordingBy(owner_, skin::DeviceProfile_xml::device_reset_btn);
  if (!Confirm(owner_, "message_text_22")) return;
  // The colour picker's memory goes with the reset; without a data folder
  // there is none (never a path relative to the working folder).
  if (const std::string folder = owner_.GetUserDataFolder(); !folder.empty()) {
    std::error_code error;
    std::filesystem::remove(folder + kColorMemoryFile, error);
    if (error)
      DebugOutput("reset: " + folder + kColorMemoryFile + " not removed: " + error.message() +
                  "\n");
  }
  if (CQuillmarUSBDevice* device = owner_.GetSelectedDevice()) {
    CDeviceProfileUI* profiles = device->GetProfilePanel();
    if (!profiles) return;
    owner_.FinishConnection(device);
    profiles->ResetSelectedProfile();
    device->LoadProfile();
    device->RefreshPage();
    SendParameterBlock(*device);
    owner_.ResetAudioStyles();
    if (CQuillmarKeyboardDevice* keyboard = KeyboardOf(device)) {
      CloseKeyPanel(device);
      if (!DownloadMacros(owner_, *device)) return;
      device->WriteStoredKeyTable(0);
      keyboard->WriteCustomLightGroup();
      keyboard->ResetKeyButtonMarks();
    } else if (CQuillmarMouseDevice* mouse = MouseOf(device)) {
      if (!DownloadMacros(owner_, *device)) return;
      device->WriteStoredKeyTable(0);
      CloseKeyPanel(device);
      mouse->ClearChangedKeyMarks();
    }
  }
  owner_.SetDeviceSwitchingEnabled(0, 1);
}

void ProfileCommands::OnProfilePicked(CQuillmarUSBDevice* device) {
  EndRecordingBy(owner_, device, skin::DeviceProfile_xml::device_profile_combo);
  // A pick still waiting on another device is applied now rather than lost.
  if (picked_ && picked_ != device) {
    owner_.StopTimer(TIMER_APPLY_PROFILE);
    owner_.ApplySelectedProfile();
  }
  picked_ = device;
  owner_.StartTimer(TIMER_APPLY_PROFILE, 400);
}

void ProfileCommands::ForgetPick(CQuillmarUSBDevice* page) {
  if (picked_ != page) return;
  owner_.StopTimer(TIMER_APPLY_PROFILE);
  picked_ = nullptr;
}

void ProfileCommands::ApplySelectedProfile() {
  CQuillmarUSBDevice* device = picked_;
  // The page may have gone since the pick.
  if (!device || !IsKindPage(owner_, device)) return;
  CDeviceProfileUI* profiles = device->GetProfilePanel();
  if (!profiles) return;
  owner_.EndMacroRecordingOnLeave(profiles);
  ApplyProfileAt(owner_, *device, *profiles, profiles->GetSelectedIndex());
}

void ProfileCommands::RebuildProfileNames(int oldIndex, int newIndex) {
  bool anyConnected = false;
  for (const DeviceMatchEntry& entry : owner_.DeviceEntries())
    anyConnected |= entry.connected.load() != 0;
  if (!anyConnected) return;
  // Every page's list, shown or not: disk and screen follow the language together.
  for (int kind = 0; kind < static_cast<int>(kDeviceKindCount); ++kind)
    for (CQuillmarUSBDevice* page : owner_.KindPages(kind))
      if (CDeviceProfileUI* profiles = page->GetProfilePanel())
        profiles->RenameDefaultProfiles(oldIndex, newIndex);
}

#pragma once

#include <json/value.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dui/control/CComboUI.h"
#include "dui/core/CControlFactory.h"
#include "dui/core/CDialogBuilder.h"
#include "dui/core/CPaintManagerUI.h"
#include "platform/settings/SettingsStore.h"
#include "storage/CDeviceProfileUI.h"
#include "storage/JsonFileHelper.h"
#include "storage/ShellServices.h"
#include "tests/storage/ProfileTestSupport.h"
#include "tests/support/TempFolder.h"

namespace storagetest {

// The profile bar of a device page: combo, menu with the name edit, page tabs.
inline constexpr char kProfileBarLayout[] = R"(<Window>
  <DeviceProfile name="DeviceProfileItem">
    <VerticalLayout>
      <Combo name="device_profile_combo"/>
      <HorizontalLayout name="profile_menu_layout" visible="false">
        <Edit name="device_profile_name_edit"/>
      </HorizontalLayout>
      <HorizontalLayout>
        <Option name="deng_Op_tab" selected="true"/>
        <Option name="key_Op_tab"/>
        <Option name="macro_Op_tab"/>
        <Option name="system_Op_tab"/>
        <Option name="cursor_Op_tab"/>
        <Option name="6533_voice_Op_tab" visible="false"/>
        <Option name="magic_Op_tab" visible="false"/>
        <Option name="Virtual7.1_Op_tab" visible="false"/>
      </HorizontalLayout>
    </VerticalLayout>
  </DeviceProfile>
</Window>)";

// Language ids of DefaultData/Language.config by index.
inline constexpr uint32_t kLanguageIds[] = {1058, 1033, 1054, 2052};

inline const char* TemplateFileOf(int kind) {
  switch (kind) {
    case 2: return "mouse.Json";
    case 3: return "MousePad.Json";
    case 7: return "HD.Json";
    default: return "keyboard.Json";
  }
}

// Writes the document with the program's own writer (jsoncpp's would escape
// CJK text, which the program's reader takes for code-page-936 bytes).
template <typename Bar>
void Write(const Bar& bar, const std::string& name, const Json::Value& document) {
  JsonFileHelper::WriteStyledJsonFile(document, DuiLib::CDuiString(bar.folder.str() + name));
}

// One message box the selector asked the shell for.
struct ShownMessage {
  bool hasOwner;
  bool hasTitle;
  std::string text;
  int dpi;
  bool isLanguageId;
  int buttons;
};

// The selector built headless from the layout with the real skin engine, on
// a temporary profile folder, a settings store holding the language and a
// message box that records instead of showing.
class ProfileBar : public DuiLib::INotifyUI {
 public:
  explicit ProfileBar(int kind = 1, int language = 1, const char* layout = kProfileBarLayout)
      : store(settingsFolder / "settings.json") {
    DuiLib::CControlFactory::GetInstance()->RegistControl("CDeviceProfileUI",
                                                          CDeviceProfileUI::CreateControl);
    SetLanguage(language);
    SetShellSettingsStore(&store);
    SetMessageBoxHook([this](HWND owner, const DuiLib::CDuiString* title,
                             const DuiLib::CDuiString& text, int dpi, bool isId, int buttons) {
      messages.push_back({owner != nullptr, title != nullptr, text.str(), dpi, isId, buttons});
      return 1u;
    });
    DuiLib::CDialogBuilder builder;
    root = builder.Create(DuiLib::CDuiString(layout), nullptr, nullptr, &manager);
    manager.AttachDialog(root);
    manager.AddNotifier(this);
    selector = dynamic_cast<CDeviceProfileUI*>(manager.FindControl("DeviceProfileItem"));
    if (selector) {
      selector->SetDeviceKind(kind);
      selector->SetFolders(DuiLib::CDuiString(folder.str()),
                           DuiLib::CDuiString(TemplatePath(kind)));
    }
  }
  ~ProfileBar() override {
    SetMessageBoxHook(nullptr);
    SetShellSettingsStore(nullptr);
    SetCurrentLanguageIndex(0);
  }

  static std::string TemplatePath(int kind) {
    return std::string(TQ580_DEFAULT_DATA) + "/" + TemplateFileOf(kind);
  }
  // The language in the settings store and as the shell's current index.
  void SetLanguage(int index) {
    store.OpenKey(platform::kProgramSettingsKey)->SetDword("LANGUAGE", kLanguageIds[index]);
    SetCurrentLanguageIndex(index);
  }
  void Notify(DuiLib::TNotifyUI& msg) override { notifications.push_back(msg.sType.str()); }

  DuiLib::CComboUI* Combo() {
    return dynamic_cast<DuiLib::CComboUI*>(manager.FindControl("device_profile_combo"));
  }
  std::vector<std::string> Items() {
    std::vector<std::string> texts;
    for (int i = 0; i < Combo()->GetCount(); ++i) texts.push_back(Combo()->GetItemAt(i)->GetText().str());
    return texts;
  }
  Json::Value List() const { return Parse(folder.ReadFile("ProfileList.ini")); }
  std::string IdAt(int index) const { return List()["profilelist"][index]["profileUUID"].asString(); }
  Json::Value ProfileAt(int index) const { return Parse(folder.ReadFile(IdAt(index) + ".Json")); }

  // A list file of the named profiles (ids p0, p1, ...) with their files
  // made from the template.
  void WriteProfiles(const std::vector<std::string>& names, int select = 0,
                     int kind = 1) const {
    Json::Value list(Json::objectValue);
    list["profileselect"] = select;
    Json::Value& items = list["profilelist"];
    items = Json::Value(Json::arrayValue);
    const Json::Value templateDocument = Parse(ReadTemplate(kind));
    for (size_t i = 0; i < names.size(); ++i) {
      const std::string id = "p" + std::to_string(i);
      Json::Value entry(Json::objectValue);
      entry["profilename"] = names[i];
      entry["profileUUID"] = id;
      entry["profileislink"] = 0;
      entry["profilelinkmame"] = "";
      items.append(entry);
      Json::Value document = templateDocument;
      document["profilename"] = names[i];
      document["profileUUID"] = id;
      JsonFileHelper::WriteStyledJsonFile(document, DuiLib::CDuiString(folder.str() + id + ".Json"));
    }
    JsonFileHelper::WriteStyledJsonFile(list, DuiLib::CDuiString(folder.str() + "ProfileList.ini"));
  }
  static std::string ReadTemplate(int kind) {
    std::ifstream file(TemplatePath(kind), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }

  testsupport::TempFolder folder;
  testsupport::TempFolder settingsFolder;
  platform::SettingsStore store;
  DuiLib::CPaintManagerUI manager;
  DuiLib::CControlUI* root = nullptr;
  CDeviceProfileUI* selector = nullptr;
  std::vector<ShownMessage> messages;
  std::vector<std::string> notifications;
};

}  // namespace storagetest

// The skin against the contract table the code reads its control names from:
// every layout built with the engine holds each name once with its class and
// each numbered family complete, and defines the styles the code applies;
// every text id resolves in every language the program offers; every image
// the contract fixes, and every image file of the skin, decodes.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "controls/RegisterControls.h"
#include "dui/core/CResourceManager.h"
#include "dui/render/CRenderEngine.h"
#include "dui/window/CMenuWnd.h"
#include "panels/RegisterPanels.h"
#include "skin/SkinContract.h"
#include "storage/CDeviceProfileUI.h"
#include "storage/JsonAccess.h"
#include "storage/JsonFileHelper.h"
#include "tests/dui/SkinTestWindow.h"

namespace {

using namespace DuiLib;

std::string SkinFolder() { return duitest::SourceFolder() + "skin/"; }

// The program's own controls where they exist (controls, storage and the
// panels), the composites of the contract, and stand-ins for the classes
// still to come.
class ContractControls : public IDialogBuilderCallback {
 public:
  ContractControls() { RegisterPanelControls(); }
  CControlUI* CreateControl(LPCTSTR tag) override {
    if (CControlUI* control = CreateCustomControl(tag)) return control;
    if (CDuiString(tag).CompareNoCase("DeviceProfile") == 0)
      return CDeviceProfileUI::CreateControl();
    if (CDuiString(tag).CompareNoCase("Menu") == 0) return new CMenuUI;
    if (CDuiString(tag).CompareNoCase("MenuElement") == 0) return new CMenuElementUI;
    return standIns.CreateControl(tag);
  }
  duitest::StandInControls standIns;
};

// The class the builder makes for a tag, read from a control built from it.
std::string ClassOfTag(const std::string& tag) {
  ContractControls controls;
  CDialogBuilder builder;
  CControlUI* control = builder.Create(("<" + tag + "/>").c_str(), nullptr, &controls);
  if (!control) return "(no class for <" + tag + ">)";
  const std::string name = control->GetClass();
  delete control;
  return name;
}

struct BuiltLayout {
  CPaintManagerUI manager;
  CControlUI* root = nullptr;
  std::map<std::string, std::vector<CControlUI*>> byName;
  std::map<std::string, std::vector<CControlUI*>> byUserData;

  void Index(CControlUI* control) {
    if (!control->GetName().IsEmpty()) byName[control->GetName().str()].push_back(control);
    if (!control->GetUserData().IsEmpty())
      byUserData[control->GetUserData().str()].push_back(control);
    if (auto* container = static_cast<IContainerUI*>(control->GetInterface("IContainer")))
      for (int i = 0; i < container->GetCount(); ++i) Index(container->GetItemAt(i));
  }
};

class SkinContractTest : public testing::Test {
 protected:
  void SetUp() override {
    CPaintManagerUI::SetResourcePath(SkinFolder().c_str());
    RegisterCustomControls();
  }
};

TEST_F(SkinContractTest, EveryLayoutHoldsItsNamesOnceWithTheirClassesAndFamiliesComplete) {
  std::map<std::string, std::string> classes;  // by tag
  const auto classOf = [&](const std::string& tag) -> const std::string& {
    auto it = classes.find(tag);
    if (it == classes.end()) it = classes.emplace(tag, ClassOfTag(tag)).first;
    return it->second;
  };
  const auto expect = [&](const std::vector<CControlUI*>& found, const std::string& what,
                          const char* tag, bool once) {
    if (found.empty()) {
      ADD_FAILURE() << "missing: " << what;
      return;
    }
    if (once) {
      EXPECT_EQ(found.size(), 1u) << "not unique: " << what;
    }
    for (CControlUI* control : found)
      EXPECT_EQ(control->GetClass(), classOf(tag)) << what << " is not a <" << tag << ">";
  };

  for (const skin::SkinLayout& layout : skin::kLayouts) {
    SCOPED_TRACE(layout.file);
    BuiltLayout built;
    ContractControls controls;
    CDialogBuilder builder;
    built.root = builder.Create(layout.file, nullptr, &controls, &built.manager);
    ASSERT_NE(built.root, nullptr);
    controls.standIns.BuildPending(&built.manager);
    built.Index(built.root);
    if (layout.root) {
      EXPECT_EQ(built.root->GetClass(), classOf(layout.root));
    }
    for (const skin::SkinControl& c : layout.controls)
      expect(built.byName[c.name], std::string("name ") + c.name, c.tag, true);
    for (const skin::SkinControl& c : layout.repeated)
      expect(built.byName[c.name], std::string("name ") + c.name, c.tag, false);
    for (const skin::SkinFamily& family : layout.families) {
      auto& index = std::string(family.in) == "userdata" ? built.byUserData : built.byName;
      for (int n = family.first; n <= family.last; ++n)
        expect(index[family.Name(n)], std::string(family.in) + " " + family.Name(n), family.tag,
               true);
    }
    delete built.root;
  }
}

TEST_F(SkinContractTest, EveryTextIdResolvesInEveryOfferedLanguage) {
  const Json::Value config =
      JsonFileHelper::ReadJsonFile((duitest::SourceFolder() + skin::kLanguageConfig).c_str());
  const Json::Value& languages = JsonMember(config, "Language");
  ASSERT_GT(languages.size(), 0u);
  std::vector<std::string> ids(std::begin(skin::kTextIds), std::end(skin::kTextIds));
  std::vector<std::string> files;
  for (Json::ArrayIndex i = 0; i < languages.size(); ++i) {
    ids.push_back(JsonString(JsonItem(languages, i), "Language_text"));
    files.push_back(JsonString(JsonItem(languages, i), "Language_file"));
  }
  EXPECT_NE(std::find(files.begin(), files.end(), skin::kReferenceLanguage), files.end());
  CResourceManager* resources = CResourceManager::GetInstance();
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    ASSERT_TRUE(resources->LoadLanguage(file.c_str()));
    for (const std::string& id : ids)
      EXPECT_NE(resources->GetText(id.c_str()).str(), id) << "no text for " << id;
  }
  resources->ResetTextMap();
}

TEST_F(SkinContractTest, EveryFixedImageAndEveryImageFileOfTheSkinDecodes) {
  for (const char* image : skin::kImages)
    EXPECT_NE(CRenderEngine::GetImageEx(image, nullptr, 0, 1.5), nullptr) << image;
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(SkinFolder())) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".png" && extension != ".svg") continue;
    ++files;
    EXPECT_NE(CRenderEngine::GetImageEx(entry.path().c_str(), nullptr, 0, 1.0), nullptr)
        << entry.path();
  }
  EXPECT_GT(files, 50);
}

TEST_F(SkinContractTest, EveryStyleTheCodeAppliesIsDefinedInItsFile) {
  for (const skin::SkinStyle& style : skin::kStyles) {
    CPaintManagerUI manager;
    ContractControls controls;
    CDialogBuilder builder;
    CControlUI* root = builder.Create(style.file, nullptr, &controls, &manager);
    ASSERT_NE(root, nullptr) << style.file;
    controls.standIns.BuildPending(&manager);
    EXPECT_FALSE(manager.GetStyle(style.name).IsEmpty()) << style.file << ": " << style.name;
    delete root;
  }
}

TEST_F(SkinContractTest, ResourceIdsNameTheirLayouts) {
  CResourceManager* resources = CResourceManager::GetInstance();
  ASSERT_TRUE(resources->LoadResource("res.xml"));
  for (const skin::SkinResource& resource : skin::kResources)
    EXPECT_EQ(resources->GetXmlPath(resource.id).str(), resource.file) << resource.id;
}

}  // namespace

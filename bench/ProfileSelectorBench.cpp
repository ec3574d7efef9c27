#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "dui/core/CControlFactory.h"
#include "dui/core/CDialogBuilder.h"
#include "dui/core/CPaintManagerUI.h"
#include "platform/settings/SettingsStore.h"
#include "storage/CDeviceProfileUI.h"
#include "storage/JsonFileHelper.h"
#include "storage/ShellServices.h"

namespace {

constexpr char kLayout[] = R"(<Window><DeviceProfile name="DeviceProfileItem"><VerticalLayout>
  <Combo name="device_profile_combo"/>
  <HorizontalLayout name="profile_menu_layout"><Edit name="device_profile_name_edit"/></HorizontalLayout>
  <HorizontalLayout>
    <Option name="deng_Op_tab"/><Option name="key_Op_tab"/><Option name="macro_Op_tab"/>
    <Option name="system_Op_tab"/><Option name="cursor_Op_tab"/><Option name="6533_voice_Op_tab"/>
    <Option name="magic_Op_tab"/><Option name="Virtual7.1_Op_tab"/>
  </HorizontalLayout>
</VerticalLayout></DeviceProfile></Window>)";

struct Kind {
  int type;
  const char* templateFile;
};
constexpr Kind kKinds[] = {{1, "keyboard.Json"}, {2, "mouse.Json"}, {3, "MousePad.Json"}, {7, "HD.Json"}};
constexpr uint32_t kEnglish = 1033;
constexpr uint32_t kUkrainian = 1058;

// A profile bar on a folder of 50 profiles made from the kind's template, on
// tmpfs (/dev/shm) unless TQ580_BENCH_DIR names another parent folder.
class FiftyProfiles {
 public:
  explicit FiftyProfiles(const Kind& kind) {
    const char* parent = std::getenv("TQ580_BENCH_DIR");
    std::string pattern = std::string(parent ? parent : "/dev/shm") + "/tq580-bench-XXXXXX";
    folder_ = ::mkdtemp(pattern.data()) ? pattern + "/" : "/tmp/";
    store_ = std::make_unique<platform::SettingsStore>(folder_ + "settings.json");
    SetShellSettingsStore(store_.get());
    SetLanguage(kEnglish);
    DuiLib::CControlFactory::GetInstance()->RegistControl("CDeviceProfileUI",
                                                          CDeviceProfileUI::CreateControl);
    DuiLib::CDialogBuilder builder;
    manager_.AttachDialog(builder.Create(kLayout, nullptr, nullptr, &manager_));
    selector_ = dynamic_cast<CDeviceProfileUI*>(manager_.FindControl("DeviceProfileItem"));
    selector_->SetDeviceKind(kind.type);
    const std::string profiles = folder_ + "profiles/";
    std::filesystem::create_directory(profiles);
    selector_->SetFolders(DuiLib::CDuiString(profiles),
                          DuiLib::CDuiString(std::string(TQ580_DEFAULT_DATA) + "/" + kind.templateFile));
    selector_->InitProfiles();
    SetCurrentLanguageIndex(1);
    for (int i = 1; i < CDeviceProfileUI::MaxProfiles; ++i) selector_->AddProfile();
  }
  ~FiftyProfiles() {
    SetShellSettingsStore(nullptr);
    std::filesystem::remove_all(folder_);
  }
  void SetLanguage(uint32_t id) {
    store_->OpenKey(platform::kProgramSettingsKey)->SetDword("LANGUAGE", id);
  }
  CDeviceProfileUI& selector() { return *selector_; }

 private:
  std::string folder_;
  std::unique_ptr<platform::SettingsStore> store_;
  DuiLib::CPaintManagerUI manager_;
  CDeviceProfileUI* selector_ = nullptr;
};

// A start in the language the names were given in: nothing to re-text.
void BM_InitProfiles50(benchmark::State& state) {
  FiftyProfiles bar(kKinds[state.range(0)]);
  for (auto _ : state) bar.selector().InitProfiles();
  state.SetLabel(kKinds[state.range(0)].templateFile);
}
BENCHMARK(BM_InitProfiles50)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// A start after a language change: all 50 names re-texted in list and files.
void BM_InitProfiles50Retext(benchmark::State& state) {
  FiftyProfiles bar(kKinds[state.range(0)]);
  bool english = true;
  for (auto _ : state) {
    state.PauseTiming();
    english = !english;
    bar.SetLanguage(english ? kEnglish : kUkrainian);
    state.ResumeTiming();
    bar.selector().InitProfiles();
  }
  state.SetLabel(kKinds[state.range(0)].templateFile);
}
BENCHMARK(BM_InitProfiles50Retext)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

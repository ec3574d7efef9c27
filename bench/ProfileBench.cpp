#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "storage/CKeyboardProfiledata.h"
#include "storage/JsonFileHelper.h"
#include "storage/JsonReader.h"
#include "platform/json/JsonStyledWriter.h"

// A keyboard profile made from the template, in a fresh folder on tmpfs
// (/dev/shm) unless TQ580_BENCH_DIR names another parent folder.
class KeyboardProfile {
 public:
  KeyboardProfile() {
    const char* parent = std::getenv("TQ580_BENCH_DIR");
    std::string pattern = std::string(parent ? parent : "/dev/shm") + "/tq580-bench-XXXXXX";
    folder_ = ::mkdtemp(pattern.data()) ? pattern : "/tmp";
    path_ = DuiLib::CDuiString(folder_ + "/profile.Json");
    data_.SetDefaultProfilePath(TemplatePath());
    data_.SetUserProfilePath(path_);
    data_.LoadEntry(path_);
  }
  ~KeyboardProfile() { std::filesystem::remove_all(folder_); }

  static DuiLib::CDuiString TemplatePath() {
    return DuiLib::CDuiString(std::string(TQ580_DEFAULT_DATA) + "/keyboard.Json");
  }
  CKeyboardProfiledata& data() { return data_; }
  const DuiLib::CDuiString& path() const { return path_; }

 private:
  std::string folder_;
  DuiLib::CDuiString path_;
  CKeyboardProfiledata data_;
};

static void BM_LoadEntry(benchmark::State& state) {
  KeyboardProfile profile;
  for (auto _ : state) {
    benchmark::DoNotOptimize(profile.data().LoadEntry(profile.path()));
  }
}
BENCHMARK(BM_LoadEntry)->Unit(benchmark::kMicrosecond);

// What a lighting change costs: the setter, then the save that rereads and
// rewrites the whole profile file.
static void BM_SetLightInfoSaveEntry(benchmark::State& state) {
  KeyboardProfile profile;
  LightInfo info = profile.data().GetLightInfo();
  for (auto _ : state) {
    ++info.Red;
    profile.data().SetLightInfo(info);
    if (profile.data().SaveEntry() != 0) {
      state.SkipWithError("save failed");
      break;
    }
  }
}
BENCHMARK(BM_SetLightInfoSaveEntry)->Unit(benchmark::kMicrosecond);

// The two halves of a save without the file system.
static void BM_ParseKeyboardTemplate(benchmark::State& state) {
  const std::string text = JsonFileHelper::ReadFileText(KeyboardProfile::TemplatePath());
  for (auto _ : state) benchmark::DoNotOptimize(ParseJsonText(text));
  state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ParseKeyboardTemplate)->Unit(benchmark::kMicrosecond);

static void BM_WriteKeyboardTemplate(benchmark::State& state) {
  const Json::Value document = JsonFileHelper::ReadJsonFile(KeyboardProfile::TemplatePath());
  for (auto _ : state) benchmark::DoNotOptimize(WriteStyledJson(document));
}
BENCHMARK(BM_WriteKeyboardTemplate)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

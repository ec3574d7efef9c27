// The colour dialog from construction to its first frame on the offscreen
// platform with the real skin and fonts, as the DPI stage opener runs it:
// create, SetDPI, SetColor, Enable7Color, "windowinit" (the colour memory
// read, and on a first opening the default copied), shown, painted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFontDatabase>
#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "dui/core/CResourceManager.h"
#include "dui/render/WindowRender.h"
#include "dui/window/CQtWindowHost.h"
#include "panels/CColorSelectWnd.h"
#include "platform/message/MessageLoop.h"

namespace {

using namespace DuiLib;

// A user folder on tmpfs (/dev/shm) unless TQ580_BENCH_DIR names another parent.
std::string UserFolder() {
  const char* parent = std::getenv("TQ580_BENCH_DIR");
  std::string pattern = std::string(parent ? parent : "/dev/shm") + "/tq580-bench-XXXXXX";
  return (::mkdtemp(pattern.data()) ? pattern : std::string("/tmp")) + "/";
}

void OpenToFirstFrame(benchmark::State& state, int dpi, bool firstOpening) {
  const std::string user = UserFolder();
  const std::string file = user + "color_option_info.config";
  for (auto _ : state) {
    if (firstOpening) {
      state.PauseTiming();
      std::filesystem::remove(file);
      state.ResumeTiming();
    }
    CColorSelectWnd picker(ColorOptionFile(user, TQ580_DEFAULT_DATA_DIR));
    if (!picker.Create(nullptr, "PalletDialog", 0, 0, 0, 0, 800, 572)) std::abort();
    picker.SetDPI(dpi);
    picker.SetColor(0xFF0099FF);
    picker.Enable7Color(false);
    picker.CenterWindow();
    picker.ShowWindow(true, false);
    platform::ProcessPendingMessages();
    QImage frame = RenderWindowImage(picker.GetPaintManager());
    benchmark::DoNotOptimize(frame.constBits());
    state.PauseTiming();
    picker.Close(0);
    platform::ProcessPendingMessages();
    state.ResumeTiming();
  }
  std::filesystem::remove_all(user);
}

void BM_ColorPickerFirstOpening96(benchmark::State& state) { OpenToFirstFrame(state, 96, true); }
BENCHMARK(BM_ColorPickerFirstOpening96)->Unit(benchmark::kMillisecond);

void BM_ColorPickerFirstOpening144(benchmark::State& state) { OpenToFirstFrame(state, 144, true); }
BENCHMARK(BM_ColorPickerFirstOpening144)->Unit(benchmark::kMillisecond);

void BM_ColorPickerReopening144(benchmark::State& state) { OpenToFirstFrame(state, 144, false); }
BENCHMARK(BM_ColorPickerReopening144)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  CQtWindowHost::Install();
  CPaintManagerUI::SetResourcePath(TQ580_SKIN_DIR);
  for (const char* file :
       {"Simplified_Chinese.ttf", "NotoSansThai-Regular.ttf", "NotoSansCJKtc-Regular.otf"})
    QFontDatabase::addApplicationFont(QString(TQ580_FONT_DIR) + "/" + file);
  CResourceManager::GetInstance()->LoadResource("res.xml");
  if (!CResourceManager::GetInstance()->LoadLanguage("lan_en.xml")) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

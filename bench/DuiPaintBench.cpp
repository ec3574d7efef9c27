// Painting the skin: the whole main window with the keyboard page at DPI 144,
// and one repaint of the key picture's rectangle (what the 10 ms lighting
// preview redraws), both into an image on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <cstdlib>
#include <memory>

#include "dui/core/CResourceManager.h"
#include "dui/layout/CTabLayoutUI.h"
#include "dui/render/WindowRender.h"
#include "tests/dui/SkinTestWindow.h"

namespace {

using namespace DuiLib;

// The main window at a DPI with the keyboard page selected, built from the skin.
std::unique_ptr<duitest::SkinTestWindow> KeyboardWindow(int dpi) {
  auto window = std::make_unique<duitest::SkinTestWindow>("main.xml", dpi);
  window->onInit = [](duitest::SkinTestWindow& w) {
    CPaintManagerUI& pm = w.GetPaintManager();
    auto* pages = static_cast<CTabLayoutUI*>(pm.FindControl(skin::main_xml::device_switch));
    CDialogBuilder builder;
    CControlUI* page =
        builder.Create("XML/DeviceXml/keyboarddevice.xml", nullptr, &w.m_standIns, &pm, pages);
    w.m_standIns.BuildPending(&pm);
    pages->SelectItem(page);
    pm.FindControl(skin::main_xml::No_device_Link)->SetVisible(false);
  };
  if (!window->Create(nullptr, "bench")) std::abort();
  window->GetPaintManager().UpdateLayout();
  return window;
}

void BM_PaintMainWindow144(benchmark::State& state) {
  auto window = KeyboardWindow(144);
  for (auto _ : state) {
    QImage image = RenderWindowImage(window->GetPaintManager());
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_PaintMainWindow144)->Unit(benchmark::kMillisecond);

void BM_RepaintKeyPanel144(benchmark::State& state) {
  auto window = KeyboardWindow(144);
  CPaintManagerUI& pm = window->GetPaintManager();
  QImage image = RenderWindowImage(pm);
  const RECT panel = pm.FindControl(skin::keyboarddevice_xml::keyboard_device_key_light)->GetPos();
  for (auto _ : state) {
    RenderWindowRect(pm, image, panel);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["panel_w"] = static_cast<double>(panel.right - panel.left);
  state.counters["panel_h"] = static_cast<double>(panel.bottom - panel.top);
}
BENCHMARK(BM_RepaintKeyPanel144)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  CPaintManagerUI::SetResourcePath(TQ580_SKIN_DIR);
  for (const char* file :
       {"Simplified_Chinese.ttf", "NotoSansThai-Regular.ttf", "NotoSansCJKtc-Regular.otf"})
    QFontDatabase::addApplicationFont(QString(TQ580_FONT_DIR) + "/" + file);
  if (!CResourceManager::GetInstance()->LoadLanguage("lan_en.xml")) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

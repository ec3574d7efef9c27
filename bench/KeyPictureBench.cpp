// Repainting a keyboard picture (104 key buttons on a selection panel, the
// skin's key images and labels) with every key lit and a new colour each
// frame, as the light engine's preview does.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <string>

#include "controls/CDeviceKeyButtonUI.h"
#include "controls/RegisterControls.h"
#include "dui/core/CContainerUI.h"
#include "dui/core/CDialogBuilder.h"
#include "dui/core/CPaintManagerUI.h"
#include "dui/render/WindowRender.h"

namespace {

using namespace DuiLib;

constexpr int kKeys = 104;
constexpr int kPerRow = 18;

class Callback : public IDialogBuilderCallback {
 public:
  CControlUI* CreateControl(LPCTSTR tag) override { return CreateCustomControl(tag); }
};

std::string KeyboardPicture() {
  std::string keys;
  for (int i = 0; i < kKeys; ++i) {
    const int left = 12 + (i % kPerRow) * 46;
    const int top = 10 + (i / kPerRow) * 37;
    keys += "<DeviceKeyButton name=\"key_" + std::to_string(i) + "\" float=\"true\" pos=\"" +
            std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(left + 32) +
            "," + std::to_string(top + 32) + "\" text=\"K" + std::to_string(i) +
            "\" textcolor=\"#FFD0D4DC\" normalimage=\"file='Control/key_normal.svg' "
            "corner='6,6,6,6'\" lightimage=\"file='Control/key_light.svg' corner='8,8,8,8'\" "
            "keysetimage=\"file='Control/key_set_mark.svg' corner='8,8,8,8'\" "
            "keyunsetimage=\"file='Control/key_edit_mark.svg' corner='8,8,8,8'\"/>";
  }
  return "<Window><VerticalLayout><SelectPanel name=\"panel\" width=\"867\" height=\"237\" "
         "bkcolor=\"#FF1B1D23\" bordercolor=\"#FF2A2E36\" bordersize=\"1\" borderround=\"10,10\">" +
         keys + "</SelectPanel><Control/></VerticalLayout></Window>";
}

void BM_KeyPictureFrame(benchmark::State& state) {
  const int dpi = static_cast<int>(state.range(0));
  RegisterCustomControls();
  CPaintManagerUI::SetResourcePath(TQ580_SKIN_DIR);
  Callback callback;
  CPaintManagerUI manager;
  CDialogBuilder builder;
  CControlUI* root = builder.Create(CDuiString(KeyboardPicture()), nullptr, &callback, &manager);
  manager.AttachDialog(root);
  manager.SetClientSize({900, 260});
  manager.SetDPI(dpi);
  manager.UpdateLayout();
  std::vector<CDeviceKeyButtonUI*> keys;
  for (int i = 0; i < kKeys; ++i)
    keys.push_back(static_cast<CDeviceKeyButtonUI*>(
        manager.FindControl(CDuiString(("key_" + std::to_string(i)).c_str()))));
  const RECT panel = manager.FindControl("panel")->GetPos();
  QImage image = RenderWindowImage(manager);  // warms the image cache

  uint32_t frame = 0;
  for (auto _ : state) {
    ++frame;
    for (int i = 0; i < kKeys; ++i) {
      // A moving rainbow: every key a different colour, every frame a new one.
      const uint32_t hue = (frame * 7 + i * 13) & 0xFF;
      keys[i]->SetLightColor(hue | ((255 - hue) << 8) | (((hue * 3) & 0xFF) << 16), 200, true);
    }
    RenderWindowRect(manager, image, panel);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_KeyPictureFrame)->Arg(96)->Arg(144)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

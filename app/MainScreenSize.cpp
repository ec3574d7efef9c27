#include "app/MainScreenSize.h"

#include <atomic>

#include "platform/desktop/Screen.h"

namespace {

std::atomic<int> g_width{0};
std::atomic<int> g_height{0};

}  // namespace

int MainScreenWidth() { return g_width.load(); }
int MainScreenHeight() { return g_height.load(); }

void SetMainScreenSize(int width, int height) {
  g_width = width;
  g_height = height;
}

int PrimaryScreenDpi() {
  const platform::ScreenGeometry screen = platform::PrimaryScreenGeometry();
  return screen.full.Width() > 1500 && screen.full.Height() > 960 ? 144 : 96;
}

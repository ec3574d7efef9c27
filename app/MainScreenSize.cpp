#include "app/MainScreenSize.h"

#include <atomic>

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

#include "platform/input/InputCapture.h"

#include <QGuiApplication>
#include <atomic>
#include <mutex>

#include "platform/input/FocusCapture.h"
#include "platform/input/XRecordCapture.h"
#include "platform/trace/DebugOutput.h"

namespace platform::input {
namespace {

std::mutex g_factoryLock;
InputCaptureFactory g_factory;
std::atomic<bool> g_focusTraced{false};

std::unique_ptr<InputCapture> MakeDesktopCapture() {
  const std::string platform = QGuiApplication::platformName().toStdString();
  std::string reason;
  if (platform == "xcb") {
    if (auto capture = XRecordCapture::Open({}, &reason)) return capture;
  } else {
    reason = "the desktop is " + (platform.empty() ? std::string("not known") : platform);
  }
  if (!g_focusTraced.exchange(true))
    DebugOutput("input capture: " + reason +
                "; keys and clicks are captured only while a TQ580 window is active\n");
  return std::make_unique<FocusCapture>();
}

}  // namespace

std::unique_ptr<InputCapture> MakeInputCapture() {
  InputCaptureFactory factory;
  {
    std::lock_guard lock(g_factoryLock);
    factory = g_factory;
  }
  return factory ? factory() : MakeDesktopCapture();
}

InputCaptureFactory SetInputCaptureFactory(InputCaptureFactory factory) {
  std::lock_guard lock(g_factoryLock);
  std::swap(g_factory, factory);
  return factory;
}

}  // namespace platform::input

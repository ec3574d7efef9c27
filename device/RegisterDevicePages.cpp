#include "device/RegisterDevicePages.h"

#include <mutex>

#include "device/CQuillmarUSBDevice.h"
#include "device/headset/CQuillmarHS6533Device.h"
#include "device/keyboard/CQuillmarKeyboardDevice.h"
#include "device/mouse/CQuillmarMouseDevice.h"
#include "device/mousepad/CQuillmarMousePadDevice.h"
#include "dui/core/CControlFactory.h"

namespace {

template <typename T>
DuiLib::CControlUI* Make() {
  return new T;
}

struct Maker {
  const char* className;
  DuiLib::CreateClass make;
};

constexpr Maker kDevicePages[] = {
    {"CQuillmarUSBDevice", Make<CQuillmarUSBDevice>},
    {"CQuillmarKeyboardDevice", Make<CQuillmarKeyboardDevice>},
    {"CQuillmarMouseDevice", Make<CQuillmarMouseDevice>},
    {"CQuillmarMousePadDevice", Make<CQuillmarMousePadDevice>},
    {"CQuillmarHS6533Device", Make<CQuillmarHS6533Device>},
};

}  // namespace

void RegisterDevicePages() {
  static std::once_flag once;
  std::call_once(once, [] {
    DuiLib::CControlFactory* factory = DuiLib::CControlFactory::GetInstance();
    for (const Maker& maker : kDevicePages) factory->RegistControl(maker.className, maker.make);
  });
}

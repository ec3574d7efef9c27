#include "device/page/KeyButtonBinding.h"

#include <cstring>

#include "controls/CDeviceKeyButtonUI.h"
#include "dui/core/CContainerUI.h"
#include "storage/TextConversions.h"

using DuiLib::CControlUI;
using DuiLib::CDeviceKeyButtonUI;
using DuiLib::CDuiString;

namespace {

constexpr uint32_t kWhite = 0x00FFFFFF;

// The number of "<prefix><digits>" (prefix compared without case), or -1.
int NumberAfter(const CDuiString& text, const char* prefix) {
  CDuiString found;
  int number = -1;
  // "key_" alone or "key_x" would read as 0 by the plain split; they name no key.
  if (!SplitNameDigits(text, found, number)) return -1;
  if (found.CompareNoCase(prefix) != 0) return -1;
  return number;
}

template <typename T>
void Place(std::vector<T*>& list, int index, T* button) {
  if (index >= 0 && static_cast<size_t>(index) < list.size()) list[index] = button;
}

}  // namespace

CControlUI* FindSelectPanel(CControlUI* page) {
  auto* container =
      page ? static_cast<DuiLib::IContainerUI*>(page->GetInterface("IContainer")) : nullptr;
  if (container == nullptr) return nullptr;
  for (int i = 0; i < container->GetCount(); ++i) {
    CControlUI* child = container->GetItemAt(i);
    if (child != nullptr && std::strcmp(child->GetClass(), "SelectPanel") == 0) return child;
  }
  return nullptr;
}

void BindKeyButtons(CControlUI* selectPanel, std::vector<CDeviceKeyButtonUI*>& keyButtons,
                    std::vector<CDeviceKeyButtonUI*>& lightButtons) {
  auto* container =
      selectPanel ? static_cast<DuiLib::IContainerUI*>(selectPanel->GetInterface("IContainer"))
                  : nullptr;
  if (container == nullptr) return;
  for (int i = 0; i < container->GetCount(); ++i) {
    CControlUI* child = container->GetItemAt(i);
    if (child == nullptr || std::strcmp(child->GetClass(), "DeviceKeyButton") != 0) continue;
    auto* button = static_cast<CDeviceKeyButtonUI*>(child->GetInterface("DeviceKeyButton"));
    if (button == nullptr) continue;
    Place(keyButtons, NumberAfter(button->GetName(), "key_"), button);
    const int led = NumberAfter(button->GetUserData(), "light_");
    if (led >= 0 && static_cast<size_t>(led) < lightButtons.size()) {
      lightButtons[led] = button;
      button->SetLightColor(kWhite, 255, true);
    }
  }
}

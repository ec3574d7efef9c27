#include "controls/RegisterControls.h"

#include <mutex>

#include "controls/CAudioRecordUI.h"
#include "controls/CChartViewUI.h"
#include "controls/CCircleProgressUI.h"
#include "controls/CCloudShareListItemUI.h"
#include "controls/CComboEditContainerElementUI.h"
#include "controls/CDeviceKeyButtonUI.h"
#include "controls/CHandImgButtonUI.h"
#include "controls/CHandImgSelectButtonUI.h"
#include "controls/CMpDevicePowerUI.h"
#include "controls/CRedioMacroButtonUI.h"
#include "controls/CSelectPanelUI.h"
#include "controls/CWndUI.h"
#include "dui/core/CControlFactory.h"

namespace DuiLib {
namespace {

template <typename T>
CControlUI* Make() {
  return new T;
}

struct Maker {
  const char* className;
  CreateClass make;
};

// In the start-up order of the program's factories.
constexpr Maker kFactories[] = {
    {"CCircleProgressUI", Make<CCircleProgressUI>},
    {"CChartViewUI", Make<CChartViewUI>},
    {"CWndUI", Make<CWndUI>},
    {"CSelectPanelUI", Make<CSelectPanelUI>},
    {"CDeviceKeyButtonUI", Make<CDeviceKeyButtonUI>},
    {"CCloudShareListItemUI", Make<CCloudShareListItemUI>},
    {"CComboEditContainerElementUI", Make<CComboEditContainerElementUI>},
    {"CHandImgButtonUI", Make<CHandImgButtonUI>},
    {"CHandImgSelectButtonUI", Make<CHandImgSelectButtonUI>},
    {"CRedioMacroButtonUI", Make<CRedioMacroButtonUI>},
    {"CAudioRecordUI", Make<CAudioRecordUI>},
    {"CMpDevicePowerUI", Make<CMpDevicePowerUI>},
};

// The tags the main window's builder callback creates from this folder.
constexpr Maker kTags[] = {
    {"CircleProgress", Make<CCircleProgressUI>},
    {"SelectPanel", Make<CSelectPanelUI>},
    {"DeviceKeyButton", Make<CDeviceKeyButtonUI>},
    {"HandImgButton", Make<CHandImgButtonUI>},
    {"AudioRecord", Make<CAudioRecordUI>},
    {"HandImgSelectButton", Make<CHandImgSelectButtonUI>},
    {"RedioMacroButton", Make<CRedioMacroButtonUI>},
    {"ComboEditContainerElement", Make<CComboEditContainerElementUI>},
    {"MpDevicePower", Make<CMpDevicePowerUI>},
};

}  // namespace

void RegisterCustomControls() {
  static std::once_flag once;
  std::call_once(once, [] {
    CControlFactory* factory = CControlFactory::GetInstance();
    for (const Maker& maker : kFactories) factory->RegistControl(maker.className, maker.make);
  });
}

CControlUI* CreateCustomControl(LPCTSTR tag) {
  if (!tag) return nullptr;
  for (const Maker& maker : kTags)
    if (EqualsNoCase(tag, maker.className)) return maker.make();
  return nullptr;
}

}  // namespace DuiLib

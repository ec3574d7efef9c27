#include "panels/RegisterPanels.h"

#include <mutex>

#include "dui/core/CControlFactory.h"
#include "panels/CKeySetControlUI.h"
#include "panels/CLightControlUI.h"
#include "panels/CMacroControlUI.h"
#include "panels/CMagicControlUI.h"
#include "panels/CShootControlUI.h"
#include "panels/CVoice6533ControlUI.h"

namespace {

template <typename T>
DuiLib::CControlUI* Make() {
  return new T;
}

struct Maker {
  const char* name;
  DuiLib::CreateClass make;
};

constexpr Maker kPanelClasses[] = {
    {"CLightControlUI", Make<CLightControlUI>},
    {"CKeySetControlUI", Make<CKeySetControlUI>},
    {"CMagicControlUI", Make<CMagicControlUI>},
    {"CVoice6533ControlUI", Make<CVoice6533ControlUI>},
    {"CMacroControlUI", Make<CMacroControlUI>},
    {"CShootControlUI", Make<CShootControlUI>},
};

constexpr Maker kPanelTags[] = {
    {"LightControl", Make<CLightControlUI>},
    {"KeySetControl", Make<CKeySetControlUI>},
    {"MagicControl", Make<CMagicControlUI>},
    {"Voice6533Control", Make<CVoice6533ControlUI>},
    {"MacroControl", Make<CMacroControlUI>},
    {"ShootControl", Make<CShootControlUI>},
};

}  // namespace

void RegisterPanelControls() {
  static std::once_flag once;
  std::call_once(once, [] {
    DuiLib::CControlFactory* factory = DuiLib::CControlFactory::GetInstance();
    for (const Maker& maker : kPanelClasses) factory->RegistControl(maker.name, maker.make);
  });
}

DuiLib::CControlUI* CreatePanelControl(LPCTSTR tag) {
  if (tag == nullptr) return nullptr;
  for (const Maker& maker : kPanelTags)
    if (DuiLib::EqualsNoCase(tag, maker.name)) return maker.make();
  return nullptr;
}

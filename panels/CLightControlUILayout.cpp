// The lighting panel's layout rule: the table of LightLayoutTable.h applied
// to the panel's groups.
#include "dui/layout/CTabLayoutUI.h"
#include "panels/CLightControlUI.h"
#include "panels/LightLayoutTable.h"
#include "platform/trace/DebugOutput.h"
#include "skin/SkinContract.h"

using namespace DuiLib;
using namespace lightlayout;

namespace {

namespace xml = skin::LightControl_xml;

}  // namespace

CControlUI* CLightControlUI::RuleControl(CControlUI*& cache, const char* name) {
  if (CControlUI* found = Child(cache, name)) return found;
  // A skin without the group: the rest of the rule still applies.
  if (m_tracedMissing.insert(name).second)
    DebugOutput(std::string("light panel: no control \"") + name + "\"; its layout step is skipped");
  return nullptr;
}

void CLightControlUI::EnableControl(CControlUI*& cache, const char* name, bool enabled) {
  if (CControlUI* control = RuleControl(cache, name)) control->SetEnabled(enabled);
}

void CLightControlUI::ShowControl(CControlUI*& cache, const char* name, bool shown) {
  if (CControlUI* control = RuleControl(cache, name)) control->SetVisible(shown);
}

void CLightControlUI::UpdateLayout(int deviceType, int mode) {
  const Rule* rule = FindRule(deviceType);
  if (rule == nullptr) return;
  if (rule->reset != nullptr) ApplyLayoutStep(*rule->reset);
  EnableControl(m_pEffectLayout, xml::lighteffect_layout, true);
  if (const Row* row = FindRow(*rule, mode)) ApplyLayoutStep(row->step);
}

void CLightControlUI::ApplyLayoutStep(const Step& step) {
  const auto enable = [&](Switch value, CControlUI*& cache, const char* name) {
    if (value != Switch::Keep) EnableControl(cache, name, value == Switch::On);
  };
  const auto show = [&](Shown value, CControlUI*& cache, const char* name) {
    if (value != Shown::Keep) ShowControl(cache, name, value == Shown::Show);
  };
  if (step.colours != Colours::Keep) {
    const bool layouts = step.colours != Colours::Off;
    EnableControl(m_pMultiColorRule, xml::deng_7color_check, step.colours == Colours::On);
    EnableControl(m_pColorLayout, xml::deng_color_layout, layouts);
    EnableControl(m_pPalletLayout, xml::colorpallet_layout, layouts);
  }
  enable(step.direction, m_pFxLayout, xml::deng_fx_layout);
  enable(step.brightness, m_pLightLayout, xml::deng_light_layout);
  enable(step.speed, m_pSpeedLayout, xml::deng_speed_layout);
  show(step.speedShown, m_pSpeedLayout, xml::deng_speed_layout);
  enable(step.colourGroup, m_pColorGroupLayout, xml::light_color_layout);
  show(step.zzcc, m_pZZCCLayout, xml::light_combo_ZZCCmodeSelectLayout);
  show(step.custom, m_pCustomLayout, xml::lightcustom_layout);
  show(step.audio, m_pAudioLayout, xml::light_combo_AudiomodeSelectLayout);
  if (step.colourPage >= 0)
    if (CControlUI* tabs = RuleControl(m_pColorTabsRule, xml::light_color_tablayout))
      if (auto* layout = static_cast<CTabLayoutUI*>(tabs->GetInterface("TabLayout")))
        layout->SelectItem(step.colourPage);
  if (step.sameMode >= 0) {
    if (RuleControl(m_pSameMode, xml::deng_same_mode)) ShowSameModeButton(step.sameMode);
  }
  if (step.leftText != nullptr)
    if (CControlUI* left = RuleControl(m_pLeftRule, xml::deng_FXL_check))
      left->SetText(step.leftText);
  if (step.rightText != nullptr)
    if (CControlUI* right = RuleControl(m_pRightRule, xml::deng_FXR_check))
      right->SetText(step.rightText);
}

#include "panels/CMagicControlUI.h"

#include "dui/control/COptionUI.h"
#include "skin/SkinContract.h"

using namespace DuiLib;

namespace {

namespace xml = skin::MagicControl_xml;

constexpr int kVoiceCount = 4;

}  // namespace

CMagicControlUI::~CMagicControlUI() = default;

void* CMagicControlUI::GetInterface(const CDuiString& name) {
  if (name == "MagicControl") return this;
  if (name == IMagicPanel::kInterfaceName) return static_cast<IMagicPanel*>(this);
  return CHorizontalLayoutUI::GetInterface(name);
}

CControlUI* CMagicControlUI::OptionLayout() {
  if (m_pOptionLayout == nullptr) m_pOptionLayout = FindSubControl(xml::magic_option_layout);
  return m_pOptionLayout;
}

COptionUI* CMagicControlUI::EnableOption() {
  if (m_pEnableOption == nullptr) {
    if (CControlUI* found = FindSubControl(xml::magic_enable_option))
      m_pEnableOption = static_cast<COptionUI*>(found->GetInterface("Option"));
  }
  return m_pEnableOption;
}

void CMagicControlUI::EnableMagicLayout(bool enable) {
  if (CControlUI* layout = OptionLayout()) layout->SetEnabled(enable);
}

void CMagicControlUI::SetMagicEnable(bool enable) {
  if (COptionUI* option = EnableOption()) option->Selected(enable, false);
  EnableMagicLayout(enable);
}

bool CMagicControlUI::IsMagicEnabled() {
  COptionUI* option = EnableOption();
  return option != nullptr && option->IsSelected();
}

void CMagicControlUI::SelectMagicOption(int voice) {
  if (voice < 1 || voice > kVoiceCount) voice = 0;
  for (int n = 1; n <= kVoiceCount; ++n) {
    CDuiString name;
    name.Format("%s%d", xml::magic_option_.prefix, n);
    CControlUI* found = FindSubControl(name);
    if (auto* option = found ? static_cast<COptionUI*>(found->GetInterface("Option")) : nullptr)
      option->Selected(n == voice, false);
  }
  m_nVoice = voice;
}

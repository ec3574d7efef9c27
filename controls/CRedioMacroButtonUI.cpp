#include "controls/CRedioMacroButtonUI.h"

#include "dui/core/CPaintManagerUI.h"

namespace DuiLib {

void* CRedioMacroButtonUI::GetInterface(const CDuiString& name) {
  if (name == "RedioMacroButton") return this;
  return CButtonUI::GetInterface(name);
}

void CRedioMacroButtonUI::DoEvent(TEventUI& event) {
  if (event.Type == UIEVENT_TIMER && event.wParam == kPulseTimer) PulseStep();
  CButtonUI::DoEvent(event);
}

void CRedioMacroButtonUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  if (EqualsNoCase(name, "redioimage"))
    m_recordImage = value;
  else
    CButtonUI::SetAttribute(name, value);
}

void CRedioMacroButtonUI::SetPulsing(bool pulsing) {
  m_pulsing = pulsing;
  if (!m_pManager) return;
  if (pulsing)
    m_pManager->SetTimer(this, kPulseTimer, kPulseElapse);
  else
    m_pManager->KillTimer(this, kPulseTimer);
}

void CRedioMacroButtonUI::PulseStep() {
  if (m_pManager) m_pManager->KillTimer(this, kPulseTimer);
  if (!m_recordImage.IsEmpty()) {
    if (m_rising) {
      m_fade += 20;
      if (m_fade > 254) {
        m_fade = 255;
        m_rising = false;
      }
    } else {
      m_fade -= 20;
      if (m_fade <= 80) {
        m_fade = 80;
        m_rising = true;
      }
    }
    CDuiString image;
    image.Format("res='%s' ", m_recordImage.GetData());
    CDuiString fade;
    fade.Format("fade='%d'", m_fade);
    SetNormalImage(image + fade);
  }
  if (m_pulsing && m_pManager) m_pManager->SetTimer(this, kPulseTimer, kPulseElapse);
}

}  // namespace DuiLib

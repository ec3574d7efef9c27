#include "dui/control/CProgressUI.h"

#include <algorithm>

namespace DuiLib {

void* CProgressUI::GetInterface(const CDuiString& name) {
  if (name == "Progress") return this;
  return CLabelUI::GetInterface(name);
}

void CProgressUI::SetMinValue(int min) {
  m_nMin = min;
  if (m_nMax < m_nMin) m_nMax = m_nMin;
  SetValue(m_nValue);
}

void CProgressUI::SetMaxValue(int max) {
  m_nMax = max;
  if (m_nMin > m_nMax) m_nMin = m_nMax;
  SetValue(m_nValue);
}

void CProgressUI::SetValue(int value) {
  value = std::clamp(value, m_nMin, m_nMax);
  if (value == m_nValue) return;
  m_nValue = value;
  Invalidate();
}

void CProgressUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  const auto is = [name](LPCTSTR candidate) { return EqualsNoCase(name, candidate); };
  int number = 0;
  if (is("hor"))
    SetHorizontal(ParseUIBool(value));
  else if (is("min")) {
    if (ParseUIInt(value, number)) SetMinValue(number);
  } else if (is("max")) {
    if (ParseUIInt(value, number)) SetMaxValue(number);
  } else if (is("value")) {
    if (ParseUIInt(value, number)) SetValue(number);
  } else if (is("isstretchfore")) { /* drawing */
  } else
    CLabelUI::SetAttribute(name, value);
}

}  // namespace DuiLib

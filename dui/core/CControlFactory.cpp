#include "dui/core/CControlFactory.h"

#include "platform/trace/DebugOutput.h"

namespace DuiLib {

CControlFactory* CControlFactory::GetInstance() {
  static CControlFactory factory;
  return &factory;
}

bool CControlFactory::RegistControl(const CDuiString& className, CreateClass maker) {
  if (!maker || className.IsEmpty()) return false;
  std::lock_guard lock(m_mutex);
  if (!m_makers.emplace(className, maker).second) {
    DebugOutput("skin: control class registered twice: " + className.str() + "\n");
    return false;
  }
  return true;
}

CControlUI* CControlFactory::CreateControl(const CDuiString& className) const {
  std::lock_guard lock(m_mutex);
  const auto it = m_makers.find(className);
  return it == m_makers.end() ? nullptr : it->second();
}

}  // namespace DuiLib

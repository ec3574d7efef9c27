#pragma once

#include <map>
#include <mutex>

#include "dui/CDuiString.h"

namespace DuiLib {

class CControlUI;
using CreateClass = CControlUI* (*)();

// Makers of the program's own controls by class name, for layouts to name by tag.
class CControlFactory {
 public:
  static CControlFactory* GetInstance();
  // False, and nothing changes, when the name is taken or the maker is null.
  bool RegistControl(const CDuiString& className, CreateClass maker);
  // A new control of that class, or null.
  CControlUI* CreateControl(const CDuiString& className) const;

 private:
  mutable std::mutex m_mutex;
  std::map<CDuiString, CreateClass> m_makers;
};

}  // namespace DuiLib

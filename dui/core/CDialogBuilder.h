#pragma once

#include <memory>

#include "dui/CDuiString.h"
#include "dui/core/UIDefs.h"

namespace DuiLib {

class CControlUI;
class CPaintManagerUI;

// Offered every tag first: returns a control for it (for example one built
// from another layout) or null to let the builder go on.
class IDialogBuilderCallback {
 public:
  virtual ~IDialogBuilderCallback() = default;
  virtual CControlUI* CreateControl(LPCTSTR pstrClass) = 0;
};

// Builds a control tree from a layout. Tags resolve through the callback, the
// built-in classes, then the control factory as "C<tag>UI", "C<tag>" and the
// tag itself. A tag's "Default" attribute list applies first, then its own
// attributes in order ("style" inserts a named style's list where it stands).
class CDialogBuilder {
 public:
  CDialogBuilder();
  ~CDialogBuilder();

  // xml: layout markup (starting with "<"), a layout id of the resource
  // list, or a file under the resource path. Null on failure, traced with
  // file, line and reason. With a parent container, the tree is added to it.
  CControlUI* Create(const CDuiString& xml, LPCTSTR type = nullptr,
                     IDialogBuilderCallback* callback = nullptr, CPaintManagerUI* manager = nullptr,
                     CControlUI* parent = nullptr);
  // Builds again from the layout loaded last.
  CControlUI* Create(IDialogBuilderCallback* callback = nullptr, CPaintManagerUI* manager = nullptr,
                     CControlUI* parent = nullptr);

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

// A control of a built-in class by tag ("Button", "VerticalLayout", ...), or null.
CControlUI* CreateBuiltinControl(const CDuiString& tag);

}  // namespace DuiLib

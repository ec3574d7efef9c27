#include "dui/core/CDialogBuilder.h"

#include <tinyxml2.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dui/control/CButtonUI.h"
#include "dui/control/CColorPaletteUI.h"
#include "dui/control/CComboUI.h"
#include "dui/control/CEditUI.h"
#include "dui/control/CLabelUI.h"
#include "dui/control/CListUI.h"
#include "dui/control/COptionUI.h"
#include "dui/control/CProgressUI.h"
#include "dui/control/CSliderUI.h"
#include "dui/core/CContainerUI.h"
#include "dui/core/CControlFactory.h"
#include "dui/core/CPaintManagerUI.h"
#include "dui/core/CResourceManager.h"
#include "dui/core/XmlFile.h"
#include "dui/layout/CHorizontalLayoutUI.h"
#include "dui/layout/CTabLayoutUI.h"
#include "dui/layout/CVerticalLayoutUI.h"
#include "platform/trace/DebugOutput.h"

namespace DuiLib {
namespace {

template <typename T>
CControlUI* Make() {
  return new T;
}

struct BuiltinClass {
  const char* tag;
  CControlUI* (*make)();
};

constexpr BuiltinClass kBuiltins[] = {
    {"Control", Make<CControlUI>},
    {"Container", Make<CContainerUI>},
    {"VerticalLayout", Make<CVerticalLayoutUI>},
    {"HorizontalLayout", Make<CHorizontalLayoutUI>},
    {"TabLayout", Make<CTabLayoutUI>},
    {"Label", Make<CLabelUI>},
    {"Text", Make<CLabelUI>},
    {"Button", Make<CButtonUI>},
    {"Option", Make<COptionUI>},
    {"CheckBox", Make<CCheckBoxUI>},
    {"Progress", Make<CProgressUI>},
    {"Slider", Make<CSliderUI>},
    {"Edit", Make<CEditUI>},
    {"RichEdit", Make<CRichEditUI>},
    {"Combo", Make<CComboUI>},
    {"List", Make<CListUI>},
    {"ListEx", Make<CListExUI>},
    {"ListHeader", Make<CListHeaderUI>},
    {"ListHeaderItem", Make<CListHeaderItemUI>},
    {"ListElement", Make<CListElementUI>},
    {"ListLabelElement", Make<CListLabelElementUI>},
    {"ListTextElement", Make<CListTextElementUI>},
    {"ListContainerElement", Make<CListContainerElementUI>},
    {"ColorPalette", Make<CColorPaletteUI>},
};

// Tags that configure the window or the builder rather than making controls.
bool IsSettingTag(const char* tag) {
  for (const char* t : {"Window", "Font", "Default", "Style", "Image", "Include"})
    if (EqualsNoCase(tag, t)) return true;
  return false;
}

int IntAttribute(const tinyxml2::XMLElement* e, const char* name, int fallback) {
  int value = fallback;
  if (const char* text = e->Attribute(name)) ParseUIInt(text, value);
  return value;
}

}  // namespace

CControlUI* CreateBuiltinControl(const CDuiString& tag) {
  for (const auto& builtin : kBuiltins)
    if (tag.CompareNoCase(builtin.tag) == 0) return builtin.make();
  return nullptr;
}

struct CDialogBuilder::Impl {
  tinyxml2::XMLDocument doc;
  CDuiString path;  // of the loaded layout, for traces; empty for markup text
  bool loaded = false;

  IDialogBuilderCallback* callback = nullptr;
  CPaintManagerUI* manager = nullptr;
  // Layout files being built, outermost first: an Include of one of them is a cycle.
  std::vector<CDuiString>* includeStack = nullptr;

  bool Load(const CDuiString& xml) {
    doc.Clear();
    loaded = false;
    if (xml.view().find('<') == 0) {
      path = CDuiString();
      if (doc.Parse(xml.GetData(), xml.str().size()) != tinyxml2::XML_SUCCESS) {
        TraceError("(markup)");
        return false;
      }
    } else {
      const CDuiString byId = CResourceManager::GetInstance()->GetXmlPath(xml);
      path = ResolveSkinPath(byId.IsEmpty() ? xml : byId);
      if (!LoadXmlFile(doc, path)) return false;
    }
    loaded = doc.RootElement() != nullptr;
    if (!loaded) DebugOutput("skin: empty layout " + path.str() + "\n");
    return loaded;
  }

  void TraceError(const CDuiString& where) {
    CDuiString text;
    text.Format("skin: cannot build %s (line %d): %s\n", where, doc.ErrorLineNum(),
                doc.ErrorStr() ? doc.ErrorStr() : "");
    DebugOutput(text);
  }

  CControlUI* Build(CControlUI* parent) {
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root) return nullptr;
    if (EqualsNoCase(root->Name(), "Window")) {
      ApplyWindow(root);
      for (auto* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) ApplySetting(e);
    } else {
      ApplySetting(root);
    }
    if (IsSettingTag(root->Name()) && !EqualsNoCase(root->Name(), "Include"))
      return ParseChildren(root, parent);
    // A layout whose root is a control.
    return ParseElement(root, parent);
  }

  void ApplyWindow(const tinyxml2::XMLElement* window) {
    if (!manager) return;
    SIZE size;
    RECT rect;
    for (auto* a = window->FirstAttribute(); a; a = a->Next()) {
      const char* name = a->Name();
      const char* value = a->Value();
      if (EqualsNoCase(name, "size")) {
        if (ParseUISize(value, size)) manager->SetInitSize(size.cx, size.cy);
      } else if (EqualsNoCase(name, "title")) {
        manager->SetTitleTextId(value);
      } else if (EqualsNoCase(name, "caption")) {
        if (ParseUIRect(value, rect)) manager->SetCaptionRect(rect);
      } else if (EqualsNoCase(name, "sizebox")) {
        if (ParseUIRect(value, rect)) manager->SetSizeBox(rect);
      } else if (EqualsNoCase(name, "roundcorner")) {
        if (ParseUISize(value, size)) manager->SetRoundCorner(size.cx, size.cy);
      } else if (EqualsNoCase(name, "mininfo")) {
        if (ParseUISize(value, size)) manager->SetMinInfo(size.cx, size.cy);
      } else if (EqualsNoCase(name, "maxinfo")) {
        if (ParseUISize(value, size)) manager->SetMaxInfo(size.cx, size.cy);
      }
      // Further window looks (shadow, transparency) belong to the window layer.
    }
  }

  void ApplySetting(const tinyxml2::XMLElement* e) {
    if (!manager) return;
    const char* tag = e->Name();
    const bool shared = ParseUIBool(e->Attribute("shared"));
    if (EqualsNoCase(tag, "Font")) {
      const int id = IntAttribute(e, "id", -1);
      const char* name = e->Attribute("name");
      const int size = IntAttribute(e, "size", 12);
      const bool bold = ParseUIBool(e->Attribute("bold"));
      const bool underline = ParseUIBool(e->Attribute("underline"));
      const bool italic = ParseUIBool(e->Attribute("italic"));
      if (name && id >= 0) manager->AddFont(id, name, size, bold, underline, italic, shared);
      if (name && ParseUIBool(e->Attribute("default")))
        manager->SetDefaultFont(name, size, bold, underline, italic, shared);
    } else if (EqualsNoCase(tag, "Default")) {
      const char* name = e->Attribute("name");
      const char* value = e->Attribute("value");
      if (name && value) manager->AddDefaultAttributeList(name, value, shared);
    } else if (EqualsNoCase(tag, "Style")) {
      const char* name = e->Attribute("name");
      const char* value = e->Attribute("value");
      if (name && value) manager->AddStyle(name, value, shared);
    }
  }

  // Builds the control elements below node into parent; returns the first.
  CControlUI* ParseChildren(const tinyxml2::XMLElement* node, CControlUI* parent) {
    CControlUI* first = nullptr;
    for (auto* e = node->FirstChildElement(); e; e = e->NextSiblingElement()) {
      CControlUI* control = nullptr;
      if (!parent && first) {
        // Without a parent only the first control can be returned; more would leak.
        DebugOutput(std::string("skin: second root <") + e->Name() + "> skipped in " + path.str() +
                    "\n");
        break;
      }
      if (EqualsNoCase(e->Name(), "Include")) {
        control = Include(e, parent);
      } else if (!IsSettingTag(e->Name())) {
        control = ParseElement(e, parent);
      }
      if (!first) first = control;
    }
    return first;
  }

  CControlUI* Include(const tinyxml2::XMLElement* e, CControlUI* parent) {
    const char* source = e->Attribute("source");
    if (!source) {
      DebugOutput("skin: Include without source in " + path.str() + "\n");
      return nullptr;
    }
    const CDuiString file =
        ResolveSkinPath(CResourceManager::GetInstance()->GetXmlPath(source).IsEmpty()
                            ? CDuiString(source)
                            : CResourceManager::GetInstance()->GetXmlPath(source));
    if (std::find(includeStack->begin(), includeStack->end(), file) != includeStack->end()) {
      DebugOutput("skin: Include cycle at " + file.str() + "\n");
      return nullptr;
    }
    CControlUI* first = nullptr;
    const int count = std::clamp(IntAttribute(e, "count", 1), 0, 1000);
    for (int i = 0; i < count; ++i) {
      Impl nested;
      nested.callback = callback;
      nested.manager = manager;
      nested.includeStack = includeStack;
      if (!nested.Load(source)) return first;
      includeStack->push_back(file);
      CControlUI* control = nested.Build(parent);
      includeStack->pop_back();
      if (!first) first = control;
    }
    return first;
  }

  CControlUI* MakeControl(const char* tag) {
    if (callback)
      if (CControlUI* control = callback->CreateControl(tag)) return control;
    if (CControlUI* control = CreateBuiltinControl(tag)) return control;
    const CControlFactory* factory = CControlFactory::GetInstance();
    const CDuiString name(tag);
    if (CControlUI* control = factory->CreateControl("C" + name + "UI")) return control;
    if (CControlUI* control = factory->CreateControl("C" + name)) return control;
    return factory->CreateControl(name);
  }

  CControlUI* ParseElement(const tinyxml2::XMLElement* e, CControlUI* parent) {
    const char* tag = e->Name();
    CControlUI* control = MakeControl(tag);
    if (!control) {
      CDuiString text;
      text.Format("skin: unknown tag <%s> in %s (line %d), skipped\n", tag,
                  path.IsEmpty() ? CDuiString("(markup)") : path, e->GetLineNum());
      DebugOutput(text);
      // A tab layout selects its pages by position: an empty page keeps the
      // later pages where the code expects them.
      if (parent && parent->GetInterface("TabLayout")) {
        auto* container = static_cast<IContainerUI*>(parent->GetInterface("IContainer"));
        auto* placeholder = new CControlUI;
        if (container && container->Add(placeholder)) return placeholder;
        delete placeholder;
      }
      return nullptr;
    }
    if (manager) {
      const CDuiString defaults = manager->GetDefaultAttributeList(tag);
      if (!defaults.IsEmpty()) control->ApplyAttributeList(defaults);
    }
    for (auto* a = e->FirstAttribute(); a; a = a->Next()) {
      if (EqualsNoCase(a->Name(), "style")) {
        if (manager) {
          const CDuiString style = manager->GetStyle(a->Value());
          if (style.IsEmpty()) DebugOutput(std::string("skin: unknown style ") + a->Value() + "\n");
          control->ApplyAttributeList(style);
        }
        continue;
      }
      control->SetAttribute(a->Name(), a->Value());
    }
    if (!e->NoChildren()) {
      if (control->GetInterface("IContainer")) {
        ParseChildren(e, control);
      }
    }
    if (parent) {
      auto* container = static_cast<IContainerUI*>(parent->GetInterface("IContainer"));
      if (!container || !container->Add(control)) {
        DebugOutput(std::string("skin: <") + tag + "> cannot be added to its parent\n");
        delete control;
        return nullptr;
      }
    }
    return control;
  }
};

CDialogBuilder::CDialogBuilder() : m_impl(std::make_unique<Impl>()) {}
CDialogBuilder::~CDialogBuilder() = default;

CControlUI* CDialogBuilder::Create(const CDuiString& xml, LPCTSTR, IDialogBuilderCallback* callback,
                                   CPaintManagerUI* manager, CControlUI* parent) {
  if (!m_impl->Load(xml)) return nullptr;
  return Create(callback, manager, parent);
}

CControlUI* CDialogBuilder::Create(IDialogBuilderCallback* callback, CPaintManagerUI* manager,
                                   CControlUI* parent) {
  if (!m_impl->loaded) return nullptr;
  std::vector<CDuiString> stack;
  if (!m_impl->path.IsEmpty()) stack.push_back(m_impl->path);
  m_impl->callback = callback;
  m_impl->manager = manager;
  m_impl->includeStack = &stack;
  CControlUI* root = m_impl->Build(parent);
  m_impl->includeStack = nullptr;
  return root;
}

}  // namespace DuiLib

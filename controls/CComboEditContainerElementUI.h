#pragma once

#include "dui/control/CListElementUI.h"

namespace DuiLib {

// A list row built from its own layout: two texts and a delay edit. It marks
// itself changed when a selection changes or the delay edit takes Enter.
class CComboEditContainerElementUI : public CListContainerElementUI, public INotifyUI {
 public:
  static constexpr const char* kLayout = "XML/CustomControlXML/ComboEditElementItem.xml";

  LPCTSTR GetClass() const override { return "ComboEditContainerElement"; }
  void* GetInterface(const CDuiString& name) override;
  void DoInit() override;
  void DoEvent(TEventUI& event) override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  void Notify(TNotifyUI& msg) override;

  CControlUI* GetText1() const { return m_text1; }
  CControlUI* GetText2() const { return m_text2; }
  CControlUI* GetDelayEdit() const { return m_delayEdit; }
  bool IsChanged() const { return m_changed; }
  void SetChanged(bool changed) { m_changed = changed; }

 protected:
  using CListContainerElementUI::Notify;

 private:
  CControlUI* m_text1 = nullptr;
  CControlUI* m_text2 = nullptr;
  CControlUI* m_delayEdit = nullptr;
  bool m_changed = false;
};

}  // namespace DuiLib

#pragma once

#include "dui/control/CButtonUI.h"

namespace DuiLib {

// A button with a selected state. Options of one group are exclusive:
// selecting one deselects the others without notifying them. A bound option
// selects its page of a tab layout when it becomes selected.
class COptionUI : public CButtonUI {
 public:
  ~COptionUI() override;
  LPCTSTR GetClass() const override { return "OptionUI"; }
  void* GetInterface(const CDuiString& name) override;
  void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true) override;
  bool Activate() override;

  CDuiString GetGroup() const { return m_sGroupName; }
  void SetGroup(const CDuiString& group);
  bool IsSelected() const { return m_bSelected; }
  // notify: raise "selectchanged" (changes from code usually do not).
  virtual void Selected(bool selected, bool notify = true);

  void BindTabLayoutName(const CDuiString& name) { m_sBindTabLayoutName = name; }
  CDuiString GetBindTabLayoutName() const { return m_sBindTabLayoutName; }
  void BindTabIndex(int index) { m_iBindTabIndex = index; }
  int GetBindTabLayoutIndex() const { return m_iBindTabIndex; }

  CDuiString GetSelectedImage() const { return m_sSelectedImage; }
  void SetSelectedImage(const CDuiString& image) {
    m_sSelectedImage = image;
    Invalidate();
  }
  DWORD GetSelectedTextColor() const { return m_dwSelectedTextColor; }
  void SetSelectedTextColor(DWORD color) { m_dwSelectedTextColor = color; }
  DWORD GetSelectedBkColor() const { return m_dwSelectedBkColor; }
  void SetSelectedBkColor(DWORD color) {
    m_dwSelectedBkColor = color;
    Invalidate();
  }
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  void PaintBkColor(HDC hDC) override;
  void PaintStatusImage(HDC hDC) override;
  void PaintText(HDC hDC) override;

 protected:
  void SelectBoundTab();

  bool m_bSelected = false;
  CDuiString m_sGroupName;
  CDuiString m_sBindTabLayoutName;
  int m_iBindTabIndex = -1;
  CDuiString m_sSelectedImage;
  CDuiString m_sSelectedHotImage;
  DWORD m_dwSelectedTextColor = 0;
  DWORD m_dwSelectedBkColor = 0;
};

// A toggling option; a user toggle also raises "checkclick".
class CCheckBoxUI : public COptionUI {
 public:
  LPCTSTR GetClass() const override { return "CheckBoxUI"; }
  void* GetInterface(const CDuiString& name) override;
  bool Activate() override;
  void SetCheck(bool check, bool notify = false) { Selected(check, notify); }
  bool GetCheck() const { return IsSelected(); }
};

}  // namespace DuiLib

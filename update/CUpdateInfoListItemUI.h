#pragma once

#include "dui/control/CListElementUI.h"

namespace DuiLib {
class CCheckBoxUI;
}

// UpdateItemState: the row's state in the update list.
enum UpdateItemState {
  UPDATE_LESS = 0,
  UPDATE_NEED = 1,
  UPDATE_NEED2 = 2,
  DOWNLOAD_WAIT = 3,
  DOWNLOAD_ING = 4,
  DOWNLOAD_OK = 5,
  UPDATE_ING = 6,
  UPDATE_OK = 7,
  UPDATE_FAIL = 8,
  UPDATE_NO_INFO = 9,  // the check got no answer for this item: neither up to date nor not
};

// One row of the settings window's update list: a check box with the item's
// name, the installed and the new version, a status text, a busy mark with a
// percentage and a done mark. Its children are found by name on first use; an
// operation whose child is missing does nothing.
class CUpdateInfoListItemUI : public DuiLib::CListContainerElementUI {
 public:
  LPCTSTR GetClass() const override { return "UpdateInfoListItemUI"; }
  void* GetInterface(const DuiLib::CDuiString& name) override;
  void PaintBkColor(DuiLib::HDC hDC) override;

  void SetState(int state);
  int GetState() const { return m_nState; }
  void SetName(const DuiLib::CDuiString& text);
  void SetNewVersion(const DuiLib::CDuiString& text);
  DuiLib::CDuiString GetNewVersion();
  void SetOldVersion(const DuiLib::CDuiString& text);
  void SetStatusText(const DuiLib::CDuiString& id);
  void ShowBusy(bool show);
  void ShowDone(bool show);
  void SetProgress(int percent);
  int GetProgress() const { return m_nProgress; }
  bool IsChecked();
  void SetChecked(bool checked);
  void SetCheckEnabled(bool enabled);
  void SetCheckTextColor(DWORD argb);
  void SetCheckSelectedTextColor(DWORD argb);
  void SetCheckDisabledTextColor(DWORD argb);

 private:
  DuiLib::CControlUI* Child(DuiLib::CControlUI*& slot, const char* name);
  DuiLib::CCheckBoxUI* CheckBox();

  DuiLib::CControlUI* m_pCheck = nullptr;
  DuiLib::CControlUI* m_pNewVersion = nullptr;
  DuiLib::CControlUI* m_pOldVersion = nullptr;
  DuiLib::CControlUI* m_pStatusText = nullptr;
  DuiLib::CControlUI* m_pDone = nullptr;
  DuiLib::CControlUI* m_pBusy = nullptr;
  DuiLib::CControlUI* m_pPercent = nullptr;
  int m_nState = 0;
  int m_nProgress = 0;
};

DuiLib::CControlUI* CreateUpdateInfoListItemUI();

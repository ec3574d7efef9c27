#pragma once

#include "dui/core/CDialogBuilder.h"
#include "dui/core/CPaintManagerUI.h"
#include "dui/window/CNotifyPump.h"
#include "dui/window/CWindowWnd.h"

namespace DuiLib {

// A skin window: builds its layout from GetSkinFile at creation, then runs
// InitWindow and queues "windowinit". Notifications go through the notify map
// and then the defaults: "minbtn", "maxbtn" and "restorebtn" send their system
// commands; "closebtn" closes nothing (the window decides).
class WindowImplBase : public CWindowWnd,
                       public CNotifyPump,
                       public INotifyUI,
                       public IMessageFilterUI,
                       public IDialogBuilderCallback {
 public:
  WindowImplBase() = default;
  ~WindowImplBase() override;

  virtual CDuiString GetSkinFolder() { return CDuiString(); }
  virtual CDuiString GetSkinFile() = 0;
  virtual void InitWindow() {}
  void Notify(TNotifyUI& msg) override;
  virtual void OnClick(TNotifyUI& msg);
  CControlUI* CreateControl(LPCTSTR pstrClass) override;
  LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;
  virtual LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnClose(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  void ShowWindow(bool bShow = true, bool bTakeFocus = true) override;

  CPaintManagerUI& GetPaintManager() { return m_pm; }
  CPaintManagerUI* GetPaintManagerUI() override { return &m_pm; }

 protected:
  LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  virtual LRESULT OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);

  CPaintManagerUI m_pm;
};

}  // namespace DuiLib

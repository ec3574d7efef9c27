#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "device/tables/DeviceVersionInfo.h"
#include "dui/window/WindowImplBase.h"
#include "messages/ChildWindowInterfaces.h"
#include "platform/sync/Event.h"
#include "platform/thread/WorkerThread.h"
#include "update/UpdateInfo.h"

class CUpdateInfoListItemUI;

// CheckResult: the overall result at the top of the update page.
enum CheckResult {
  CHECK_RUNNING = 0,
  CHECK_HAVE_UPDATE = 1,
  CHECK_NO_INFO = 2,
  CHECK_UPDATING = 3,
  CHECK_UP_TO_DATE = 4,
};

// The settings window: the interface language and the update list. Three
// workers check, download and hand over updates; every control, row and
// record is touched on the UI thread only, the workers ask and report by
// messages. The opener owns the object and runs it modally.
class CSetWnd : public DuiLib::WindowImplBase, public ISettingsWnd {
 public:
  CSetWnd();
  ~CSetWnd() override;

  // ISettingsWnd
  DuiLib::CWindowWnd& Window() override { return *this; }
  void SetDPI(int dpi) override;
  DuiLib::SIZE GetWindowSize() override;
  void SetParentInfo(HWND parent, int languageIndex) override;
  void SetDeviceVersionList(std::vector<DeviceVersionInfo> items) override;

  LPCTSTR GetWindowClassName() const override { return "SetWnd"; }
  DuiLib::CDuiString GetSkinFile() override { return "setwnd.xml"; }
  void InitWindow() override;
  void OnClick(DuiLib::TNotifyUI& msg) override;
  DuiLib::CControlUI* CreateControl(LPCTSTR pstrClass) override;
  LRESULT OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;

  void OnWindowInit(DuiLib::TNotifyUI& msg);
  void OnSelectChanged(DuiLib::TNotifyUI& msg);
  void OnItemSelect(DuiLib::TNotifyUI& msg);
  void ShowCheckResult(int result);
  int AddUpdateRow(UpdateInfo record);
  int UpdateRow(UpdateInfo record, int index);
  void QueueCheckedRows();
  void OnUpdaterMessage(WPARAM code, LPARAM value);
  void StopThreads();

  int GetCheckResult() const { return m_nCheckResult; }
  int GetDPI() const { return m_nDPI; }
  int GetRowCount() const { return m_nRowCount; }
  CUpdateInfoListItemUI* GetRow(int index);
  const std::vector<UpdateInfo>& GetRecords() const { return m_records; }
  const std::string& GetLastCheckDate() const { return m_lastCheckDate; }
  int GetFirmwareUpdaterState() const { return m_firmwareUpdaterState; }

  // Waits of the workers; tests shorten them on the fake clock.
  static constexpr uint32_t kAfterDownloadMs = 4000;
  static constexpr uint32_t kBeforeInstallMs = 1000;
  // After an updater's process ended, how long its report by message may take.
  static constexpr uint32_t kUpdaterReportGraceMs = 3000;

 protected:
  void OnFinalMessage(HWND) override {}
  // The list of interface languages; tests hand in missing or broken ones.
  virtual std::string LanguageConfigPath() const;

 private:
  struct WorkItem;

  void InitLanguageCombo();
  void ReadLastCheckDate();
  void WriteCheckDate(const std::string& date);
  std::string UpdateTimePath() const;
  bool IsBusy();
  void StartWorkers();
  void CheckWorker(std::vector<DeviceVersionInfo> items);
  void DownloadWorker();
  void InstallWorker();
  LRESULT OnWorkerMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);
  UpdateInfo FirstPassRecord(const DeviceVersionInfo& item) const;
  void FinishCheck();
  // Rows with nothing to offer: up to date, newer, or not answered.
  static bool IsSettledState(int state);
  // After a download or an installation ended with nothing left running: the
  // header leaves "Updating" for what the rows now show.
  void ShowSettledResult();
  bool NextDownload(WorkItem& item);
  bool NextInstall(WorkItem& item);
  void UpdateNowButton();
  std::string LocalPathFor(const UpdateInfo& record) const;

  std::vector<DeviceVersionInfo> m_items;
  std::vector<UpdateInfo> m_records;
  DuiLib::CControlUI* m_pList = nullptr;
  int m_installingRow = -1;
  int m_nRowCount = 0;
  DuiLib::CControlUI* m_pCloseBtn = nullptr;
  DuiLib::CControlUI* m_pMaxBtn = nullptr;
  DuiLib::CControlUI* m_pRestoreBtn = nullptr;
  DuiLib::CControlUI* m_pMinBtn = nullptr;
  DuiLib::CControlUI* m_pMenuBtn = nullptr;
  DuiLib::CControlUI* m_pLaterBtn = nullptr;
  DuiLib::CControlUI* m_pLanguageCombo = nullptr;
  HWND m_hMainWnd = nullptr;
  int m_nLanguage = -1;
  int m_nDPI = 96;
  std::string m_lastCheckDate;
  int m_nCheckResult = CHECK_RUNNING;
  int m_nCheckFailures = 0;
  bool m_bDownloadRequested = false;
  int m_firmwareUpdaterState = -1;
  bool m_bStarted = false;

  platform::Event m_downloadRequested{false};  // auto-reset: one pass per request
  platform::Event m_installWake{false};
  platform::WorkerThread m_checkThread;
  platform::WorkerThread m_downloadThread;
  platform::WorkerThread m_installThread;
};

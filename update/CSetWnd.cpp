#include "update/CSetWnd.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "dui/control/CComboUI.h"
#include "dui/control/CListElementUI.h"
#include "dui/layout/CTabLayoutUI.h"
#include "dui/window/ChildSysCommand.h"
#include "dui/window/ChildWindowDpi.h"
#include "dui/window/DefaultKeyEvent.h"
#include "messages/AppMessages.h"
#include "platform/message/MessageQueue.h"
#include "platform/message/RegisteredMessages.h"
#include "platform/paths/DataFolders.h"
#include "platform/paths/DownloadFolder.h"
#include "platform/trace/DebugOutput.h"
#include "skin/SkinContract.h"
#include "storage/JsonAccess.h"
#include "storage/JsonFileHelper.h"
#include "storage/ShellServices.h"
#include "update/CHttpClient.h"
#include "update/CUpdateInfoListItemUI.h"
#include "update/UpdateHandOver.h"

using namespace DuiLib;
namespace names = skin::setwnd_xml;

namespace {

// Messages between the workers and the window (sent: the worker waits for the answer).
constexpr UINT kMsgCheckStarted = WM_USER + 0x300;
constexpr UINT kMsgCheckResult = WM_USER + 0x301;    // wParam item, lParam UpdateInfo*
constexpr UINT kMsgCheckDone = WM_USER + 0x302;
constexpr UINT kMsgNextDownload = WM_USER + 0x303;   // lParam WorkItem*; 1 when one is given
constexpr UINT kMsgDownloadProgress = WM_USER + 0x304;  // wParam row, lParam percent
constexpr UINT kMsgNextInstall = WM_USER + 0x305;    // lParam WorkItem*
constexpr UINT kMsgInstallStarted = WM_USER + 0x306;  // wParam row
constexpr UINT kMsgInstallEnded = WM_USER + 0x307;   // wParam row, lParam HandOverResult
constexpr UINT kMsgUpdaterSilent = WM_USER + 0x308;  // wParam row: its grace period is over
constexpr UINT kMsgShowUpdateFailed = WM_USER + 0x309;

constexpr LPARAM kDownloadFailed = -1;
constexpr LPARAM kDownloadDone = 1000;
constexpr uint32_t kStopBoundMs = 100;
constexpr WPARAM kApplicationDevice = 1;

bool SameNoCase(const std::string& a, const char* b) {
  return EqualsNoCase(a.c_str(), b);
}

std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::snprintf(text, sizeof text, "%d-%d-%d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday);
  return text;
}

}  // namespace

struct CSetWnd::WorkItem {
  int index = -1;  // in: search from this row on; out: the row taken
  std::string url;
  std::string localPath;
  int64_t size = -1;
  std::string sha256;
  UpdateInfo record;
};

CSetWnd::CSetWnd() {
  AddNotifyHandler("windowinit", [this](TNotifyUI& msg) { OnWindowInit(msg); });
  AddNotifyHandler("selectchanged", [this](TNotifyUI& msg) { OnSelectChanged(msg); });
  AddNotifyHandler("itemselect", [this](TNotifyUI& msg) { OnItemSelect(msg); });
}

CSetWnd::~CSetWnd() { StopThreads(); }

void CSetWnd::SetDPI(int dpi) {
  if (dpi == m_nDPI) return;
  m_nDPI = ChildWindowDpi(dpi, "SET_WND DPI SET ERROR");
  m_pm.SetDPI(m_nDPI);
}

SIZE CSetWnd::GetWindowSize() {
  if (!GetHost()) return {0, 0};
  const RECT rc = GetHost()->GetScreenRect();
  if (rc.right > rc.left) return {rc.right - rc.left, rc.bottom - rc.top};
  return GetHost()->GetClientSize();
}

void CSetWnd::SetParentInfo(HWND parent, int languageIndex) {
  m_hMainWnd = parent;
  m_nLanguage = languageIndex;
}

void CSetWnd::SetDeviceVersionList(std::vector<DeviceVersionInfo> items) {
  m_items = std::move(items);
}

void CSetWnd::InitWindow() {
  m_pCloseBtn = m_pm.FindControl(names::closebtn);
  m_pMaxBtn = m_pm.FindControl(names::maxbtn);
  m_pRestoreBtn = m_pm.FindControl(names::restorebtn);
  m_pMinBtn = m_pm.FindControl(names::minbtn);
  m_pMenuBtn = m_pm.FindControl(names::menubtn);
  m_pLaterBtn = m_pm.FindControl(names::laterbtn);
  m_pList = m_pm.FindControl(names::device_update_list_info);
  m_pLanguageCombo = m_pm.FindControl(names::Language_combox_info);
}

CControlUI* CSetWnd::CreateControl(LPCTSTR pstrClass) {
  if (EqualsNoCase(pstrClass, "UpdateInfoListItem")) return CreateUpdateInfoListItemUI();
  return nullptr;
}

LRESULT CSetWnd::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM, bool& bHandled) {
  bHandled = false;
  if (uMsg == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE))
    return ResponseDefaultKeyEvent(*this, wParam, bHandled);
  return 0;
}

CUpdateInfoListItemUI* CSetWnd::GetRow(int index) {
  auto* list = dynamic_cast<IContainerUI*>(m_pList);
  if (!list || index < 0 || index >= list->GetCount()) return nullptr;
  return dynamic_cast<CUpdateInfoListItemUI*>(list->GetItemAt(index));
}

// ---- opening -------------------------------------------------------------

void CSetWnd::OnWindowInit(TNotifyUI&) {
  InitLanguageCombo();
  ReadLastCheckDate();
  StartWorkers();
}

void CSetWnd::InitLanguageCombo() {
  auto* combo = dynamic_cast<CComboUI*>(m_pLanguageCombo);
  if (!combo) return;
  const Json::Value config = JsonFileHelper::ReadJsonFile(CDuiString(LanguageConfigPath()));
  const Json::Value& languages = JsonMember(config, "Language");
  for (Json::ArrayIndex i = 0; languages.isArray() && i < languages.size(); ++i) {
    auto* item = new CListLabelElementUI;
    item->SetResourceText(true);
    item->SetText(CDuiString(JsonString(JsonItem(languages, i), "Language_text")));
    combo->Add(item);
  }
  if (m_nLanguage >= 0 && m_nLanguage < combo->GetCount())
    combo->SelectItem(m_nLanguage, true, false);
}

std::string CSetWnd::LanguageConfigPath() const {
  return platform::GetDefaultDataFolder() + "Language.config";
}

std::string CSetWnd::UpdateTimePath() const {
  const std::string folder = platform::GetUserDataFolder();
  return folder.empty() ? std::string() : folder + "updatetime.config";
}

void CSetWnd::WriteCheckDate(const std::string& date) {
  const std::string path = UpdateTimePath();
  Json::Value root;
  WritableMember(WritableMember(root, "updatelasttime"), "value") = date;
  if (path.empty() || JsonFileHelper::WriteStyledJsonFile(root, CDuiString(path)) != 0)
    DebugOutput("settings: cannot write " + path + "\n");
}

void CSetWnd::ReadLastCheckDate() {
  const std::string path = UpdateTimePath();
  const Json::Value root =
      path.empty() ? Json::Value() : JsonFileHelper::ReadJsonFile(CDuiString(path));
  const Json::Value& value = JsonMember(JsonMember(root, "updatelasttime"), "value");
  if (value.isString() && !JsonString(value).empty()) {
    m_lastCheckDate = JsonString(value);
    return;
  }
  // Shown as the last check once one is answered; the file keeps only answered checks.
  m_lastCheckDate = Today();
}

// ---- workers ---------------------------------------------------------------

void CSetWnd::StartWorkers() {
  if (m_bStarted) return;
  m_bStarted = true;
  m_checkThread.Start("update check", [this, items = m_items] { CheckWorker(items); });
  m_downloadThread.Start("update dl", [this] { DownloadWorker(); });
  m_installThread.Start("update install", [this] { InstallWorker(); });
}

void CSetWnd::StopThreads() {
  if (!m_bStarted) return;
  m_bStarted = false;
  for (platform::WorkerThread* thread : {&m_checkThread, &m_downloadThread, &m_installThread})
    thread->RequestStop();
  for (platform::WorkerThread* thread : {&m_checkThread, &m_downloadThread, &m_installThread}) {
    const bool inTime =
        thread->JoinFor(kStopBoundMs, [] { DebugOutput("所有对象处于非激发状态，超时\n"); });
    if (inTime) DebugOutput("所有对象处于激发状态\n");
  }
}

void CSetWnd::CheckWorker(std::vector<DeviceVersionInfo> items) {
  platform::Event& stop = m_checkThread.StopEvent();
  CHttpClient client;
  client.SetStopEvent(&stop);
  HWND window = m_hWnd;
  ::SendMessageW(window, kMsgCheckStarted, 0, 0);
  for (size_t k = 0; k < items.size(); ++k) {
    if (stop.IsSet()) return;
    const DeviceVersionInfo& item = items[k];
    UpdateInfo record =
        client.CheckForUpdate(CHttpClient::MakeAppKey(item), item.version, item.kind);
    if (stop.IsSet()) return;
    ::SendMessageW(window, kMsgCheckResult, k, reinterpret_cast<LPARAM>(&record));
  }
  ::SendMessageW(window, kMsgCheckDone, 0, 0);
}

void CSetWnd::DownloadWorker() {
  platform::Event& stop = m_downloadThread.StopEvent();
  CHttpClient client;
  client.SetStopEvent(&stop);
  HWND window = m_hWnd;
  while (true) {
    platform::Event* waits[] = {&m_downloadRequested, &stop};
    if (platform::Event::WaitAny(waits, 2, platform::kInfinite) != 0) return;
    // One pass over the ticked rows; a request made meanwhile sets the event again.
    WorkItem item;
    item.index = 0;
    while (!stop.IsSet() &&
           ::SendMessageW(window, kMsgNextDownload, 0, reinterpret_cast<LPARAM>(&item)) == 1) {
      const int row = item.index;
      int lastPercent = -1;
      client.DownloadFile(
          item.url, item.localPath,
          [&](double total, double done, CUpdateInfoListItemUI*) {
            if (total <= 0) {
              ::SendMessageW(window, kMsgDownloadProgress, row, kDownloadFailed);
              return;
            }
            const int percent = std::clamp(static_cast<int>(done * 100 / total), 0, 100);
            if (percent == 0) {
              char text[64];
              std::snprintf(text, sizeof text, "count:%d,size:%d\n", static_cast<int>(done),
                            static_cast<int>(total));
              DebugOutput(text);
            }
            if (done >= total) {
              ::SendMessageW(window, kMsgDownloadProgress, row, kDownloadDone);
            } else if (percent != lastPercent) {
              lastPercent = percent;
              ::SendMessageW(window, kMsgDownloadProgress, row, percent);
            }
          },
          nullptr, item.size, item.sha256);
      if (stop.Wait(kAfterDownloadMs)) return;
      ::SendMessageW(window, UWM_DOWNLOAD_FINISHED_MSG, 0, 0);
      item.index = row + 1;
    }
  }
}

void CSetWnd::InstallWorker() {
  platform::Event& stop = m_installThread.StopEvent();
  HWND window = m_hWnd;
  while (true) {
    platform::Event* waits[] = {&m_installWake, &stop};
    if (platform::Event::WaitAny(waits, 2, platform::kInfinite) != 0) return;
    WorkItem item;
    while (!stop.IsSet() &&
           ::SendMessageW(window, kMsgNextInstall, 0, reinterpret_cast<LPARAM>(&item)) == 1) {
      if (stop.Wait(kBeforeInstallMs)) return;
      const int row = item.index;
      const HandOverResult result = HandOverDownload(item.record, stop, [&] {
        ::SendMessageW(window, kMsgInstallStarted, row, 0);
      });
      if (result == HandOverResult::kUpdaterRunning || stop.IsSet()) return;  // an updater runs on
      if (result == HandOverResult::kUpdaterEnded && stop.Wait(kUpdaterReportGraceMs)) return;
      ::SendMessageW(window, kMsgInstallEnded, row, static_cast<LPARAM>(result));
    }
  }
}

// ---- the window's side of the workers ---------------------------------------

UpdateInfo CSetWnd::FirstPassRecord(const DeviceVersionInfo& item) const {
  UpdateInfo record;
  record.name = SameNoCase(item.model, "ALL") ? std::string("AP") : item.displayName;
  if (item.kind == 0) {
    record.currentVersion = item.versionText;
  } else {
    char text[32];
    std::snprintf(text, sizeof text, "V%04x", item.version);
    record.currentVersion = text;
  }
  record.status = UPDATE_NO_INFO;
  return record;
}

LRESULT CSetWnd::OnWorkerMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == kMsgCheckStarted) {
    ShowCheckResult(CHECK_RUNNING);
    m_nCheckFailures = 0;
    for (const DeviceVersionInfo& item : m_items) AddUpdateRow(FirstPassRecord(item));
    return 1;
  }
  if (uMsg == kMsgCheckResult) {
    const size_t k = wParam;
    if (k >= m_items.size()) return 0;
    UpdateInfo record = *reinterpret_cast<UpdateInfo*>(lParam);
    if (SameNoCase(record.name, kNoLinkServer)) record.name.clear();
    // Every item without a usable answer counts, whatever kept it from one.
    if (record.name.empty()) {
      ++m_nCheckFailures;
      record = FirstPassRecord(m_items[k]);
    }
    const bool answered = record.status != UPDATE_NO_INFO;
    record.name = m_items[k].displayName;
    UpdateRow(record, static_cast<int>(k));
    if (answered) WriteCheckDate(Today());  // the date shown stays the one read at opening
    return 1;
  }
  if (uMsg == kMsgCheckDone) {
    FinishCheck();
    return 1;
  }
  if (uMsg == kMsgNextDownload) return NextDownload(*reinterpret_cast<WorkItem*>(lParam)) ? 1 : 0;
  if (uMsg == kMsgDownloadProgress) {
    CUpdateInfoListItemUI* row = GetRow(static_cast<int>(wParam));
    if (!row) return 0;
    if (lParam == kDownloadFailed) {
      row->SetState(UPDATE_FAIL);
      ShowSettledResult();
    } else if (lParam == kDownloadDone) {
      row->SetState(DOWNLOAD_OK);
      m_installWake.Set();
    } else {
      row->SetProgress(static_cast<int>(lParam));
    }
    return 1;
  }
  if (uMsg == kMsgNextInstall) return NextInstall(*reinterpret_cast<WorkItem*>(lParam)) ? 1 : 0;
  if (uMsg == kMsgInstallStarted) {
    if (CUpdateInfoListItemUI* row = GetRow(static_cast<int>(wParam))) {
      row->SetState(UPDATE_ING);
      ShowCheckResult(CHECK_UPDATING);
      m_installingRow = static_cast<int>(wParam);
      m_firmwareUpdaterState = 1;
    }
    return 1;
  }
  if (uMsg == kMsgInstallEnded) {
    CUpdateInfoListItemUI* row = GetRow(static_cast<int>(wParam));
    if (!row) return 0;
    const auto result = static_cast<HandOverResult>(lParam);
    if (result == HandOverResult::kRevealed || result == HandOverResult::kNotShown) {
      // Shown to the user, not run: it stays downloaded and no longer holds the window.
      row->SetChecked(false);
    } else if (result == HandOverResult::kUpdaterNotStarted ||
               (result == HandOverResult::kUpdaterEnded && m_firmwareUpdaterState == 1)) {
      // Not started, or ended without reporting: failed once, never started again.
      m_firmwareUpdaterState = -1;
      row->SetState(UPDATE_FAIL);
      ::PostMessageW(m_hWnd, kMsgShowUpdateFailed, 0, 0);
    }
    m_installWake.Set();
    ShowSettledResult();
    return 1;
  }
  if (uMsg == kMsgShowUpdateFailed) {
    const CDuiString text("Update failed!");
    ShowShellMessageBox(m_hWnd, nullptr, text, m_nDPI == 144 ? 144 : 96, false, 0);
    return 1;
  }
  return 0;
}

bool CSetWnd::NextDownload(WorkItem& item) {
  for (int i = std::max(item.index, 0); i < m_nRowCount; ++i) {
    CUpdateInfoListItemUI* row = GetRow(i);
    if (!row || !row->IsChecked()) continue;
    if (row->GetState() != DOWNLOAD_WAIT && row->GetState() != UPDATE_FAIL) continue;
    if (static_cast<size_t>(i) >= m_records.size()) continue;
    DebugOutput("等待下载\n");
    row->SetState(DOWNLOAD_ING);
    ShowCheckResult(CHECK_UPDATING);
    const UpdateInfo& record = m_records[i];
    item.index = i;
    item.url = row->GetUserData().str();
    item.localPath = record.localPath;
    item.size = record.expectedSize;
    item.sha256 = record.sha256;
    return true;
  }
  return false;
}

bool CSetWnd::NextInstall(WorkItem& item) {
  for (int i = 0; i < m_nRowCount; ++i) {
    CUpdateInfoListItemUI* row = GetRow(i);
    if (!row || !row->IsChecked()) continue;
    if (row->GetState() == UPDATE_ING) return false;  // later rows wait for it
    if (row->GetState() != DOWNLOAD_OK || static_cast<size_t>(i) >= m_records.size()) continue;
    DebugOutput("下载成功\n");
    item.index = i;
    item.record = m_records[i];
    return true;
  }
  return false;
}

void CSetWnd::FinishCheck() {
  bool haveUpdate = false;
  for (int i = 0; i < m_nRowCount; ++i) {
    CUpdateInfoListItemUI* row = GetRow(i);
    if (!row) continue;
    if (IsSettledState(row->GetState())) {
      row->SetCheckEnabled(false);
      continue;
    }
    row->SetCheckEnabled(true);
    row->SetChecked(true);
    haveUpdate = true;
  }
  if (haveUpdate) {
    ShowCheckResult(CHECK_HAVE_UPDATE);
  } else if (m_nCheckFailures == static_cast<int>(m_items.size())) {
    ShowCheckResult(CHECK_NO_INFO);
  } else {
    ShowCheckResult(CHECK_UP_TO_DATE);
  }
}

bool CSetWnd::IsSettledState(int state) {
  return state == UPDATE_OK || state == UPDATE_LESS || state == UPDATE_NO_INFO;
}

void CSetWnd::ShowSettledResult() {
  if (IsBusy() || m_nCheckResult != CHECK_UPDATING) return;
  bool offered = false;
  bool answered = false;
  for (int i = 0; i < m_nRowCount; ++i) {
    CUpdateInfoListItemUI* row = GetRow(i);
    if (!row) continue;
    if (!IsSettledState(row->GetState())) offered = true;
    if (row->GetState() != UPDATE_NO_INFO) answered = true;
  }
  UpdateNowButton();
  ShowCheckResult(offered ? CHECK_HAVE_UPDATE : answered ? CHECK_UP_TO_DATE : CHECK_NO_INFO);
}

// ---- rows ------------------------------------------------------------------

std::string CSetWnd::LocalPathFor(const UpdateInfo& record) const {
  const std::string folder = platform::GetDownloadFolder();
  return folder.empty() ? std::string() : folder + DownloadFileName(record.name, record.url);
}

int CSetWnd::AddUpdateRow(UpdateInfo record) {
  auto* list = dynamic_cast<IContainerUI*>(m_pList);
  if (!list) return 0;
  CDialogBuilder builder;
  auto* row = dynamic_cast<CUpdateInfoListItemUI*>(
      builder.Create("XML/CustomControlXML/device_Update_list_item.xml", nullptr, this, &m_pm));
  if (!row) return 0;
  row->SetFixedHeight(40);
  row->SetName(CDuiString(record.name));
  row->SetNewVersion(CDuiString(record.newVersion));
  row->SetOldVersion(CDuiString(record.currentVersion));
  row->SetState(record.status);
  row->SetUserData(CDuiString(record.url));
  row->SetCheckEnabled(false);
  list->Add(row);
  record.localPath = LocalPathFor(record);
  m_records.push_back(std::move(record));
  m_nRowCount = list->GetCount();
  return 1;
}

int CSetWnd::UpdateRow(UpdateInfo record, int index) {
  CUpdateInfoListItemUI* row = GetRow(index);
  if (!row || static_cast<size_t>(index) >= m_records.size()) return 0;
  row->SetFixedHeight(40);
  row->SetName(CDuiString(record.name));
  row->SetNewVersion(record.status == UPDATE_OK ? CDuiString() : CDuiString(record.newVersion));
  row->SetOldVersion(CDuiString(record.currentVersion));
  row->SetState(record.status);
  row->SetUserData(CDuiString(record.url));
  row->SetCheckEnabled(false);
  record.localPath = LocalPathFor(record);
  m_records[index] = std::move(record);
  if (auto* list = dynamic_cast<IContainerUI*>(m_pList)) m_nRowCount = list->GetCount();
  return 1;
}

void CSetWnd::QueueCheckedRows() {
  for (int i = 0; i < m_nRowCount; ++i) {
    CUpdateInfoListItemUI* row = GetRow(i);
    if (!row || (row->GetState() != UPDATE_NEED && row->GetState() != UPDATE_NEED2)) continue;
    if (row->IsChecked()) {
      row->SetState(DOWNLOAD_WAIT);
    } else {
      row->SetCheckEnabled(false);
    }
  }
}

bool CSetWnd::IsBusy() {
  for (int i = 0; i < m_nRowCount; ++i) {
    CUpdateInfoListItemUI* row = GetRow(i);
    if (!row) continue;
    const int state = row->GetState();
    if (state == DOWNLOAD_WAIT || state == DOWNLOAD_ING || state == UPDATE_ING) return true;
    if (state == DOWNLOAD_OK && row->IsChecked()) return true;
  }
  return false;
}

void CSetWnd::UpdateNowButton() {
  bool ticked = false;
  for (int i = 0; i < m_nRowCount; ++i)
    if (CUpdateInfoListItemUI* row = GetRow(i); row && row->IsChecked()) ticked = true;
  if (CControlUI* button = m_pm.FindControl(names::update_fw_and_ap)) {
    button->SetEnabled(ticked);
    button->SetVisible(ticked);
  }
}

// ---- result and user actions -------------------------------------------------

void CSetWnd::ShowCheckResult(int result) {
  m_nCheckResult = result;
  if (result < CHECK_RUNNING || result > CHECK_UP_TO_DATE) return;
  CControlUI* ring = m_pm.FindControl(names::update_status_ring);
  CControlUI* image = m_pm.FindControl(names::update_status_image);
  CControlUI* text = m_pm.FindControl(names::Update_Status_text);
  if (ring) ring->SetVisible(result == CHECK_RUNNING);
  if (image) {
    image->SetVisible(result != CHECK_RUNNING);
    // No answer is not success: a neutral mark instead of the tick.
    image->SetBkImage(result == CHECK_NO_INFO ? "icons/update_no_info.svg"
                                              : "icons/update_status.svg");
  }
  if (!text) return;
  static constexpr const char* kTextIds[] = {"GetUpdateInfoText", "HaveUpdateInfoText",
                                             "NoUpdateInfoText", "ISUpdateINGText",
                                             "UpdateIsLastText"};
  text->SetResourceText(true);
  // "Server not reached" would be wrong where no server was ever named.
  const bool noServer = result == CHECK_NO_INFO && !CHttpClient::HasUpdateServer();
  text->SetText(noServer ? "NoUpdateServerText" : kTextIds[result]);
  if (result == CHECK_UP_TO_DATE) {
    const CDuiString joined = text->GetText() + CDuiString(m_lastCheckDate);
    text->SetResourceText(false);
    text->SetText(joined);
    if (m_hMainWnd) ::SendMessageW(m_hMainWnd, UWM_UPDATE_CHECKED_MSG, 0, 0);
  }
}

void CSetWnd::OnClick(TNotifyUI& msg) {
  CControlUI* sender = msg.pSender;
  if (!sender) return;
  const CDuiString senderName = sender->GetName();
  const char* name = senderName.GetData();
  if (EqualsNoCase(name, names::closebtn) || EqualsNoCase(name, names::laterbtn)) {
    // A busy window refuses to close, and its workers go on.
    if (IsBusy()) return;
    StopThreads();
    Close(0);
  } else if (EqualsNoCase(name, names::minbtn) || EqualsNoCase(name, names::maxbtn) ||
             EqualsNoCase(name, names::restorebtn)) {
    WindowImplBase::OnClick(msg);
  } else if (EqualsNoCase(name, names::set_in_update_wnd_btn)) {
    if (CControlUI* notice = m_pm.FindControl(names::update_tishi_layout))
      notice->SetVisible(false);
    if (GetHost()) GetHost()->SetClientSize({630, 500});
  } else if (EqualsNoCase(name, names::update_fw_and_ap)) {
    if (auto* tabs = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(names::get_update_tab_layout)))
      tabs->SelectItem(1);
  } else if (EqualsNoCase(name, names::update_OK_btn)) {
    QueueCheckedRows();
    if (CControlUI* button = m_pm.FindControl(names::update_fw_and_ap)) button->SetEnabled(false);
    m_bDownloadRequested = true;
    m_downloadRequested.Set();
    if (auto* tabs = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(names::get_update_tab_layout)))
      tabs->SelectItem(0);
  }
}

void CSetWnd::OnSelectChanged(TNotifyUI& msg) {
  if (msg.pSender && EqualsNoCase(msg.pSender->GetName().GetData(), "check_name_select")) UpdateNowButton();
}

void CSetWnd::OnItemSelect(TNotifyUI& msg) {
  if (msg.pSender != m_pLanguageCombo || !m_pLanguageCombo) return;
  const int index = static_cast<CComboUI*>(m_pLanguageCombo)->GetCurSel();
  if (!m_hMainWnd) return;
  m_nLanguage = index;
  ::SendMessageW(m_hMainWnd, UWM_LANGUAGE_CHANGED_MSG, index, 0);
}

void CSetWnd::OnUpdaterMessage(WPARAM code, LPARAM value) {
  CUpdateInfoListItemUI* row = GetRow(m_installingRow);
  if (!row) return;
  switch (code) {
    case 1: {
      row->SetOldVersion(row->GetNewVersion());
      row->SetNewVersion(CDuiString());
      row->SetState(UPDATE_OK);
      row->SetChecked(false);
      m_firmwareUpdaterState = 0;
      m_installWake.Set();
      bool pending = false;
      bool offered = false;
      for (int i = 0; i < m_nRowCount; ++i) {
        CUpdateInfoListItemUI* other = GetRow(i);
        if (!other || IsSettledState(other->GetState())) continue;
        if (other->IsChecked()) pending = true;
      }
      if (pending) break;
      for (int i = 0; i < m_nRowCount; ++i) {
        CUpdateInfoListItemUI* other = GetRow(i);
        if (!other || IsSettledState(other->GetState())) continue;
        other->SetCheckEnabled(true);
        offered = true;
      }
      ShowCheckResult(offered ? CHECK_HAVE_UPDATE : CHECK_UP_TO_DATE);
      break;
    }
    case 2:
      if (m_firmwareUpdaterState == -1) row->SetState(UPDATE_FAIL);
      break;
    case 3:
      m_firmwareUpdaterState = -1;
      row->SetState(UPDATE_FAIL);
      m_installWake.Set();
      ShowSettledResult();
      break;
    case 4:
      row->SetProgress(static_cast<int>(value));
      break;
    default:
      break;
  }
}

LRESULT CSetWnd::OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  return ResponseChildSysCommand(*this, m_pMaxBtn, m_pRestoreBtn, uMsg, wParam, lParam,
                                 bHandled);
}

LRESULT CSetWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  bHandled = false;
  if (uMsg >= kMsgCheckStarted && uMsg <= kMsgShowUpdateFailed) {
    bHandled = true;
    return OnWorkerMessage(uMsg, wParam, lParam);
  }
  static const UINT progress = RegisterWindowMessageW(kUpdaterProgressName);
  if (uMsg == progress && progress != 0) {
    OnUpdaterMessage(wParam, lParam);
    SendMessage(WM_CLOSE, 0, 0);
  } else if (uMsg == WM_CLOSE) {
    if (IsBusy()) {
      bHandled = true;
      return 0;
    }
    StopThreads();
  } else if (uMsg == WM_DPICHANGED) {
    ApplyDpiChange(*this, wParam, lParam);
  } else if (uMsg == UWM_LANGUAGE_CHANGED_MSG) {
    m_pm.ReloadText();
    if (m_nCheckResult == CHECK_UP_TO_DATE) ShowCheckResult(CHECK_UP_TO_DATE);
    if (CControlUI* root = m_pm.GetRoot()) {
      root->NeedUpdate();
      root->Invalidate();
    }
  }
  return 0;
}

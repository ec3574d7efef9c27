#include "app/CSkinFrame.h"

#include "app/SkinChangeObserver.h"

#include <cstdio>

#include "dui/core/CControlUI.h"
#include "dui/core/CDialogBuilder.h"
#include "dui/core/CResourceManager.h"
#include "dui/layout/CTabLayoutUI.h"
#include "platform/desktop/FileDialog.h"
#include "platform/ini/IniFile.h"
#include "platform/message/MessageLoop.h"
#include "platform/paths/DataFolders.h"
#include "platform/trace/DebugOutput.h"
#include "skin/SkinContract.h"

using namespace DuiLib;

namespace {

constexpr UINT kIconResource = 128;
constexpr const char* kResetImage = "common/background.png";

void Publish(bool color, DWORD argb, const CDuiString& image) {
  HUSkinChangedParam param;
  param.bColor = color;
  param.dwColor = argb;
  param.strImage = image;
  GetSkinChangeObserver().Broadcast(param);
}

// The open-file dialog for an image of the user's own; a confirmed choice is published.
void ChooseCustomImage() {
  platform::OpenFileRequest request;
  request.filters = platform::ParseFileFilter("(*.png) | *.png |(*.*)|*.*||");
  request.defaultExtension = "png";
  request.title = CResourceManager::GetInstance()->GetText("skin_open_image_title").str();
  request.folder = platform::UserPicturesFolder();
  const std::optional<std::string> chosen = platform::ShowOpenFileDialog(request);
  if (chosen && !chosen->empty()) Publish(false, 0, CDuiString(*chosen));
}

}  // namespace

CSkinFrame::CSkinFrame(HWND parent, CControlUI* anchor) : m_hParent(parent), m_pAnchor(anchor) {
  // Owned by the main window, so Wayland can place it beside its parent.
  if (!Create(parent, "skinframe", WS_POPUP | WS_VISIBLE,
              WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE)) {
    DebugOutput("skin picker: no window\n");
    return;
  }
  ShowWindow(true, true);
}

CSkinFrame* CSkinFrame::Open(HWND parent, CControlUI* anchor) {
  auto* frame = new CSkinFrame(parent, anchor);
  if (frame->GetHWND()) return frame;
  delete frame;  // no window, so no final message would free it
  return nullptr;
}

CSkinFrame::~CSkinFrame() { m_pm.RemoveNotifier(this); }

std::string CSkinFrame::GetUserDataFolder() { return platform::GetUserDataFolder(); }

LRESULT CSkinFrame::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  switch (uMsg) {
    case WM_CREATE:
      OnCreate();
      return 0;
    case WM_KILLFOCUS:
      Close(0);
      return 0;
    case WM_NCCALCSIZE:
    case WM_NCPAINT:
      return 0;
    default:
      break;
  }
  LRESULT result = 0;
  if (m_pm.PreMessageHandler(uMsg, wParam, lParam, result)) return result;
  return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

void CSkinFrame::OnFinalMessage(HWND) { delete this; }

void CSkinFrame::OnCreate() {
  SetIcon(kIconResource);
  m_pm.Init(m_hWnd, GetWindowClassName());
  // The picker takes the DPI of the window it belongs to.
  if (m_pAnchor && m_pAnchor->GetManager())
    m_pm.SetDPI(m_pAnchor->GetManager()->GetDPIObj()->GetDPI());
  CDialogBuilder builder;
  if (CControlUI* root = builder.Create("skin.xml", nullptr, nullptr, &m_pm)) {
    m_pm.AttachDialog(root);
  } else {
    DebugOutput("skin picker: skin.xml cannot be built\n");
  }
  m_pm.AddNotifier(this);
  const SIZE init = m_pm.GetInitSize();
  if (init.cx > 0 && init.cy > 0 && GetHost()) GetHost()->SetClientSize(init);
  if (GetHost()) {
    m_pm.SetClientSize(GetHost()->GetClientSize());
    GetHost()->SetPopup(true);
  }
  AdjustPosition();
}

void CSkinFrame::AdjustPosition() {
  if (!m_pAnchor || !GetHost()) return;
  const RECT anchor = m_pAnchor->GetPos();
  const SIZE size = m_pm.GetInitSize();
  // The picker's width in the parent's units: both have the same DPI.
  POINT point{anchor.right - size.cx, anchor.bottom};
  if (!ClientToScreen(m_hParent, point)) return;
  GetHost()->MoveTo(point);
}

void CSkinFrame::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_CLICK) OnClick(msg.pSender);
}

void CSkinFrame::OnClick(CControlUI* sender) {
  if (!sender) return;
  const CDuiString name = sender->GetName();
  auto is = [&name](const char* other) { return name.CompareNoCase(other) == 0; };
  if (is("skin_image_btn")) {
    const CDuiString image = sender->GetUserData();
    Publish(false, 0, image);
    WriteSkinImage(1, image);
  } else if (is("skin_color_btn")) {
    Publish(true, sender->GetBkColor(), CDuiString());
  } else if (is("skin_color") || is("skin_image")) {
    CControlUI* control = m_pm.FindControl(skin::skin_xml::skin_tab);
    if (auto* tab = control ? static_cast<CTabLayoutUI*>(control->GetInterface("TabLayout")) : nullptr)
      tab->SelectItem(is("skin_color") ? 1 : 0);
  } else if (is("skin_reset")) {
    Publish(false, 0, kResetImage);
    WriteSkinImage(0, kResetImage);
  } else if (is("skin_Custom")) {
    // The dialog's focus would close the picker anyway. Closed first, the
    // picker gives the dialog the keyboard and pointer it holds, and is not
    // freed inside the dialog's loop while this handler runs.
    Close(0);
    platform::PostUiTask(ChooseCustomImage);
  }
}

void CSkinFrame::WriteSkinImage(int flags, const CDuiString& image) {
  const std::string folder = GetUserDataFolder();
  if (folder.empty()) return;  // no home: nothing is kept
  const std::string path = folder + "main.ini";
  char flagsText[12];
  std::snprintf(flagsText, sizeof flagsText, "%d", flags);
  if (!platform::WriteIniString(path, "SKINIMAGE", "FLAGS", flagsText) ||
      !platform::WriteIniString(path, "SKINIMAGE", "IMAGE", image.str()))
    DebugOutput("skin picker: main.ini not written\n");
}

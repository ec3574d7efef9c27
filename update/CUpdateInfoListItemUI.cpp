#include "update/CUpdateInfoListItemUI.h"

#include <cstdio>

#include "dui/control/CLabelUI.h"
#include "dui/control/COptionUI.h"
#include "dui/render/CRenderEngine.h"

using namespace DuiLib;

namespace {

struct ColourSet {
  DWORD text;  // normal and selected
  DWORD disabled;
};
constexpr ColourSet kBlue{0xFF0099FF, 0xFF0078C8};
constexpr ColourSet kWhite{0xFFFFFFFF, 0xFF666666};

struct StateLook {
  const char* statusTextId;
  bool busy;
  bool done;
  bool checkEnabled;
  ColourSet colours;
};

// What each UpdateItemState shows, by its value.
constexpr StateLook kStateLooks[] = {
    {"LessUpdateText", false, false, false, kWhite},    // UPDATE_LESS
    {"NeedUpdateText", false, false, true, kBlue},      // UPDATE_NEED
    {"NeedUpdateText", false, false, true, kBlue},      // UPDATE_NEED2
    {"DownloadWaitText", false, false, false, kBlue},   // DOWNLOAD_WAIT
    {"DownloadIngText", true, false, false, kBlue},     // DOWNLOAD_ING
    {"DownloadOkText", false, true, false, kBlue},      // DOWNLOAD_OK
    {"UpdateIngText", true, false, false, kBlue},       // UPDATE_ING
    {"UpdateOkText", false, false, false, kWhite},      // UPDATE_OK
    {"UpdateFailText", false, false, true, kBlue},      // UPDATE_FAIL
    {"UpdateNoInfoText", false, false, false, kWhite},  // UPDATE_NO_INFO
};
static_assert(std::size(kStateLooks) == UPDATE_NO_INFO + 1);

}  // namespace

CControlUI* CreateUpdateInfoListItemUI() { return new CUpdateInfoListItemUI; }

void* CUpdateInfoListItemUI::GetInterface(const CDuiString& name) {
  if (name == "UpdateInfoListItem") return this;
  return CListContainerElementUI::GetInterface(name);
}

CControlUI* CUpdateInfoListItemUI::Child(CControlUI*& slot, const char* name) {
  if (!slot) slot = FindSubControl(name);
  return slot;
}

CCheckBoxUI* CUpdateInfoListItemUI::CheckBox() {
  return dynamic_cast<CCheckBoxUI*>(Child(m_pCheck, "check_name_select"));
}

void CUpdateInfoListItemUI::SetState(int state) {
  if (state == m_nState) return;
  m_nState = state;
  if (state < 0 || state > UPDATE_NO_INFO) return;
  const StateLook& look = kStateLooks[state];
  SetStatusText(look.statusTextId);
  ShowBusy(look.busy);
  ShowDone(look.done);
  SetCheckEnabled(look.checkEnabled);
  SetCheckTextColor(look.colours.text);
  SetCheckSelectedTextColor(look.colours.text);
  SetCheckDisabledTextColor(look.colours.disabled);
}

void CUpdateInfoListItemUI::SetName(const CDuiString& text) {
  if (CControlUI* check = Child(m_pCheck, "check_name_select")) check->SetText(text);
}

void CUpdateInfoListItemUI::SetNewVersion(const CDuiString& text) {
  if (CControlUI* label = Child(m_pNewVersion, "updateRev")) {
    label->SetVisible(!text.IsEmpty());
    label->SetText(text);
  }
}

CDuiString CUpdateInfoListItemUI::GetNewVersion() {
  CControlUI* label = Child(m_pNewVersion, "updateRev");
  return label ? label->GetText() : CDuiString();
}

void CUpdateInfoListItemUI::SetOldVersion(const CDuiString& text) {
  if (CControlUI* label = Child(m_pOldVersion, "OldRev")) label->SetText(text);
}

void CUpdateInfoListItemUI::SetStatusText(const CDuiString& id) {
  if (CControlUI* label = Child(m_pStatusText, "update_status_text")) label->SetText(id);
}

void CUpdateInfoListItemUI::ShowBusy(bool show) {
  if (CControlUI* busy = Child(m_pBusy, "update_status_ing")) busy->SetVisible(show);
  if (CControlUI* percent = Child(m_pPercent, "update_progress_value")) percent->SetVisible(show);
  SetProgress(0);
}

void CUpdateInfoListItemUI::ShowDone(bool show) {
  if (CControlUI* done = Child(m_pDone, "update_status_ok")) done->SetVisible(show);
}

void CUpdateInfoListItemUI::SetProgress(int percent) {
  m_nProgress = percent;
  if (CControlUI* label = Child(m_pPercent, "update_progress_value")) {
    char text[32];
    std::snprintf(text, sizeof text, "%d%s", percent, "%");
    label->SetText(text);
  }
}

bool CUpdateInfoListItemUI::IsChecked() {
  CCheckBoxUI* check = CheckBox();
  return check && check->IsSelected();
}

void CUpdateInfoListItemUI::SetChecked(bool checked) {
  if (CCheckBoxUI* check = CheckBox()) check->Selected(checked, true);
}

void CUpdateInfoListItemUI::SetCheckEnabled(bool enabled) {
  if (CControlUI* check = Child(m_pCheck, "check_name_select")) check->SetEnabled(enabled);
}

void CUpdateInfoListItemUI::SetCheckTextColor(DWORD argb) {
  if (CControlUI* check = Child(m_pCheck, "check_name_select")) check->SetTextColor(argb);
}

void CUpdateInfoListItemUI::SetCheckSelectedTextColor(DWORD argb) {
  if (CCheckBoxUI* check = CheckBox()) check->SetSelectedTextColor(argb);
}

void CUpdateInfoListItemUI::SetCheckDisabledTextColor(DWORD argb) {
  if (auto* check = dynamic_cast<CLabelUI*>(Child(m_pCheck, "check_name_select")))
    check->SetDisabledTextColor(argb);
}

void CUpdateInfoListItemUI::PaintBkColor(HDC hDC) {
  CListContainerElementUI::PaintBkColor(hDC);
  if (!m_bHot || IsChecked() || !m_pOwner) return;
  CControlUI* list = m_pOwner->AsControl();
  if (list->GetCustomAttribute("itemhotimage").IsEmpty()) return;
  DWORD color = 0;
  if (ParseUIColor(list->GetCustomAttribute("itemlinecolor").GetData(), color))
    CRenderEngine::DrawRect(hDC, m_rcItem, 1, color);
}

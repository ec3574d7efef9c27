#include "panels/CColorSelectWnd.h"

#include <algorithm>
#include <string>

#include "dui/control/CColorPaletteUI.h"
#include "dui/control/COptionUI.h"
#include "dui/core/CControlUI.h"
#include "dui/window/ChildSysCommand.h"
#include "dui/window/ChildWindowDpi.h"
#include "dui/window/DefaultKeyEvent.h"
#include "dui/window/IWindowHost.h"
#include "dui/window/LanguageChangedMessage.h"
#include "platform/trace/DebugOutput.h"
#include "skin/SkinContract.h"
#include "storage/JsonAccess.h"
#include "storage/TextConversions.h"

using namespace DuiLib;
namespace names = skin::PalletDialog_xml;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr char kRainbowImage[] = "common/base1.png";
constexpr char kFilledSlot[] = "1";

COptionUI* AsOption(CControlUI* control) {
  return control ? static_cast<COptionUI*>(control->GetInterface("Option")) : nullptr;
}

// "<prefix><digits>" of a lower-cased name; false for anything else.
bool SplitOptionName(const CDuiString& name, CDuiString& prefix, int& index) {
  int number = 0;
  if (!SplitNameIndex(name, prefix, number)) return false;
  const std::string_view suffix = name.view().substr(prefix.view().size());
  if (suffix.empty() || suffix.size() > 2) return false;
  for (char c : suffix)
    if (c < '0' || c > '9') return false;
  index = number;
  return index >= 0 && index < kColorOptionCount;
}

}  // namespace

int ParseColorChannel(const CDuiString& text) {
  std::string_view digits = text.view();
  while (!digits.empty() && (digits.front() == ' ' || digits.front() == '\t')) digits.remove_prefix(1);
  bool negative = false;
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') break;
    value = std::min(256, value * 10 + (c - '0'));  // saturates: no overflow
  }
  if (negative) return 0;
  return std::min(255, value);
}

CColorSelectWnd::CColorSelectWnd() : CColorSelectWnd(ColorOptionFile::FromDataFolders()) {}

CColorSelectWnd::CColorSelectWnd(ColorOptionFile file) : m_file(std::move(file)) {
  // A close that names no result (the main window's, the window manager's)
  // answers "cancel".
  m_nCloseCode = 0;
  BindNotifications();
}

void CColorSelectWnd::BindNotifications() {
  // "click" reaches OnClick through the base's handling.
  AddNotifyHandler(DUI_MSGTYPE_ITEMSELECT, [](TNotifyUI&) {});
  AddNotifyHandler(DUI_MSGTYPE_SELECTCHANGED, [this](TNotifyUI& msg) { OnSelectChanged(msg); });
  AddNotifyHandler(DUI_MSGTYPE_WINDOWINIT, [this](TNotifyUI&) { LoadColorOptions(); });
  AddNotifyHandler(DUI_MSGTYPE_KILLFOCUS, [this](TNotifyUI& msg) { OnKillFocus(msg); });
  AddNotifyHandler(DUI_MSGTYPE_CHECKCLICK, [this](TNotifyUI& msg) { OnCheckClick(msg); });
}

CControlUI* CColorSelectWnd::Find(const char* name, bool traceMissing) {
  CControlUI* control = m_pm.FindControl(name);
  if (!control && traceMissing)
    DebugOutput(std::string("colour picker: the skin has no ") + name + "\n");
  return control;
}

COptionUI* CColorSelectWnd::PresetOption(int index) {
  return AsOption(m_pm.FindControl(names::color_option_.prefix + std::to_string(index)));
}

COptionUI* CColorSelectWnd::SlotOption(int index) {
  if (index < 0) return nullptr;
  return AsOption(m_pm.FindControl(names::collect_color_option_.prefix + std::to_string(index)));
}

void CColorSelectWnd::InitWindow() {
  m_pCloseBtn = m_pm.FindControl(names::closebtn);
  m_pMaxBtn = m_pm.FindControl(names::maxbtn);
  m_pRestoreBtn = m_pm.FindControl(names::restorebtn);
  m_pMinBtn = m_pm.FindControl(names::minbtn);
  m_pMenuBtn = m_pm.FindControl(names::menubtn);
  m_pLaterBtn = m_pm.FindControl(names::laterbtn);
  CControlUI* pallet = m_pm.FindControl(names::Pallet);
  m_pPallet = pallet ? static_cast<CColorPaletteUI*>(pallet->GetInterface("ColorPalette")) : nullptr;
}

void CColorSelectWnd::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_COLORCHANGED && msg.pSender && msg.pSender == m_pPallet) {
    m_dwCurColor = m_pPallet->GetSelectColor();
    ApplyColorToCollected();
    ShowComponents(m_dwCurColor);
  }
  WindowImplBase::Notify(msg);
}

void CColorSelectWnd::SetDPI(int dpi) {
  if (dpi == m_nDPI) return;
  m_nDPI = ChildWindowDpi(dpi, "SET_WND DPI SET ERROR");
  m_pm.SetDPI(m_nDPI);
}

void CColorSelectWnd::SetPreviewColor(uint32_t color) {
  if (CControlUI* preview = Find(names::color_show_btn)) {
    preview->SetBkColor(color);
    preview->Invalidate();
  }
}

void CColorSelectWnd::ShowComponents(uint32_t color) {
  const struct {
    const char* name;
    int shift;
  } channels[] = {{names::color_edit_r, 16}, {names::color_edit_g, 8}, {names::color_edit_b, 0}};
  for (const auto& channel : channels) {
    if (CControlUI* edit = Find(channel.name))
      edit->SetText(CDuiString(std::to_string((color >> channel.shift) & 0xFF)));
  }
}

void CColorSelectWnd::SetColor(uint32_t argb) {
  if (CControlUI* preview = Find(names::color_show_btn)) preview->SetBkImage("");
  SetPreviewColor(argb);
  if (m_pPallet) m_pPallet->SetSelectColor(argb);
  m_dwCurColor = argb;
  ShowComponents(argb);
}

void CColorSelectWnd::Enable7Color(bool enable) {
  if (CControlUI* rainbow = Find(names::_7color)) {
    rainbow->SetEnabled(enable);
    if (!enable)
      if (COptionUI* option = AsOption(rainbow)) option->Selected(false, false);
  }
  if (CControlUI* layout = Find(names::_7color_layout)) layout->SetVisible(enable);
}

uint32_t CColorSelectWnd::GetPreviewColor() {
  CControlUI* preview = Find(names::color_show_btn);
  return preview ? preview->GetBkColor() : 0;
}

void CColorSelectWnd::Set7ColorSelected(bool selected) {
  m_b7Color = selected;
  if (COptionUI* rainbow = AsOption(Find(names::_7color))) rainbow->Selected(selected, false);
  if (CControlUI* preview = Find(names::color_show_btn))
    preview->SetBkImage(selected ? kRainbowImage : "");
}

void CColorSelectWnd::ApplyColorToCollected() {
  COptionUI* slot = SlotOption(m_nSelectCollect);
  if (slot && slot->IsSelected()) {
    const bool changed = slot->GetBkColor() != m_dwCurColor ||
                         slot->GetSelectedBkColor() != m_dwCurColor ||
                         slot->GetUserData() != kFilledSlot;
    slot->SetBkColor(m_dwCurColor);
    slot->SetSelectedBkColor(m_dwCurColor);
    slot->Selected(true, true);
    slot->SetUserData(kFilledSlot);
    slot->SetBorderSize(0);
    if (changed) SaveCollectedColors();
  }
  SetPreviewColor(m_dwCurColor);
  Set7ColorSelected(false);
}

void CColorSelectWnd::LoadColorOptions() {
  m_file.Prepare();
  SetColor(m_dwCurColor);
  Set7ColorSelected(m_b7Color);
  LoadRecentColors();
  LoadCollectedColors();
}

void CColorSelectWnd::LoadRecentColors() {
  // Stored preset colours are not shown: the presets keep the skin's colours
  // (and saving writes those back); only the selection is taken.
  const Json::Value document = m_file.ReadForLoad();
  if (const std::optional<int> selected = ReadSelectedPreset(document)) m_nSelectPreset = *selected;
}

void CColorSelectWnd::LoadCollectedColors() {
  const Json::Value document = m_file.ReadForLoad();
  const auto slots = ReadCollectedColors(document);
  for (int i = 0; i < kColorOptionCount; ++i) {
    const std::optional<CollectedColor>& stored = slots[static_cast<size_t>(i)];
    COptionUI* option = SlotOption(i);
    if (!stored || !option) continue;
    option->SetBkColor(kWhite);
    option->SetSelectedBkColor(kWhite);
    option->SetUserData(Utf8ToDuiString(stored->userData));
    if (stored->userData == kFilledSlot) {
      option->SetBkColor(stored->color);
      option->SetSelectedBkColor(stored->color);
      option->SetBorderSize(0);
    }
  }
  // No slot is selected after opening, whatever was selected before.
  m_nSelectCollect = -1;
}

void CColorSelectWnd::SaveRecentColors() {
  m_file.Update([this](Json::Value& info) {
    Json::Value& presets = WritableMember(info, kPresetColorsKey);
    for (int i = 0; i < kColorOptionCount; ++i) {
      if (COptionUI* option = PresetOption(i))
        WritableMember(WritableItem(presets, static_cast<Json::ArrayIndex>(i)), kColorKey) =
            FormatHex8(option->GetBkColor());
    }
    WritableMember(info, kPresetSelectKey) = m_nSelectPreset;
  });
}

void CColorSelectWnd::SaveCollectedColors() {
  m_file.Update([this](Json::Value& info) {
    Json::Value& slots = WritableMember(info, kCollectedColorsKey);
    for (int i = 0; i < kColorOptionCount; ++i) {
      if (COptionUI* option = SlotOption(i)) {
        Json::Value& entry = WritableItem(slots, static_cast<Json::ArrayIndex>(i));
        WritableMember(entry, kColorKey) = FormatHex8(option->GetBkColor());
        WritableMember(entry, kUserDataKey) = WideToUtf8(option->GetUserData());
      }
    }
    WritableMember(info, kCollectedSelectKey) = m_nSelectCollect;
  });
}

void CColorSelectWnd::OnSelectChanged(TNotifyUI& msg) {
  if (!msg.pSender) return;
  CDuiString name = msg.pSender->GetName();
  name.MakeLower();
  CDuiString prefix;
  int index = 0;
  if (!SplitOptionName(name, prefix, index)) return;
  if (prefix == names::color_option_.prefix) {
    m_nSelectPreset = index;
    SaveRecentColors();
    const uint32_t color = msg.pSender->GetBkColor();
    m_dwCurColor = color;
    if (m_pPallet) m_pPallet->SetSelectColor(color);
    ApplyColorToCollected();
    ShowComponents(color);
  } else if (prefix == names::collect_color_option_.prefix) {
    m_nSelectCollect = index;
    if (msg.pSender->GetUserData() != kFilledSlot) return;
    SaveCollectedColors();
    const uint32_t color = msg.pSender->GetBkColor();
    SetPreviewColor(color);
    Set7ColorSelected(false);
    if (m_pPallet) m_pPallet->SetSelectColor(color);
    ShowComponents(color);
  }
}

void CColorSelectWnd::OnCheckClick(TNotifyUI& msg) {
  if (!msg.pSender || msg.pSender->GetName() != names::_7color) return;
  COptionUI* rainbow = AsOption(msg.pSender);
  m_b7Color = rainbow && rainbow->IsSelected();
  if (CControlUI* preview = Find(names::color_show_btn))
    preview->SetBkImage(m_b7Color ? kRainbowImage : "");
}

void CColorSelectWnd::OnKillFocus(TNotifyUI& msg) {
  if (!msg.pSender) return;
  const CDuiString name = msg.pSender->GetName();
  if (name != names::color_edit_r && name != names::color_edit_g && name != names::color_edit_b)
    return;
  uint32_t color = 0xFF000000;
  const struct {
    const char* name;
    int shift;
  } channels[] = {{names::color_edit_r, 16}, {names::color_edit_g, 8}, {names::color_edit_b, 0}};
  for (const auto& channel : channels) {
    CControlUI* edit = Find(channel.name);
    if (!edit) continue;
    const int value = ParseColorChannel(edit->GetText());
    const CDuiString shown(std::to_string(value));
    if (edit->GetText() != shown) edit->SetText(shown);
    color |= static_cast<uint32_t>(value) << channel.shift;
  }
  m_dwCurColor = color;
  if (m_pPallet) m_pPallet->SetSelectColor(color);
  ApplyColorToCollected();
}

void CColorSelectWnd::OnClick(TNotifyUI& msg) {
  CControlUI* sender = msg.pSender;
  if (!sender) return;
  if (sender == m_pCloseBtn || sender == m_pLaterBtn) {
    Close(0);
  } else if (sender == m_pMinBtn) {
    SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
  } else if (sender == m_pMaxBtn) {
    SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  } else if (sender == m_pRestoreBtn) {
    SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
  } else if (sender->GetName() == names::okbtn) {
    if (!m_pPallet) {
      Close(2);
      return;
    }
    m_dwCurColor = GetPreviewColor();
    Close(1);
  }
}

LRESULT CColorSelectWnd::OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  return ResponseChildSysCommand(*this, m_pMaxBtn, m_pRestoreBtn, uMsg, wParam, lParam,
                                 bHandled);
}

LRESULT CColorSelectWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam,
                                             BOOL& bHandled) {
  bHandled = false;
  if (uMsg == WM_DPICHANGED) {
    m_nDPI = LOWORD(wParam);
    ApplyDpiChange(*this, wParam, lParam);
  } else if (uMsg == UWM_LANGUAGE_CHANGED_MSG) {
    m_pm.ReloadText();
    if (CControlUI* root = m_pm.GetRoot()) {
      root->NeedUpdate();
      root->Invalidate();
    }
  }
  return 0;
}

LRESULT CColorSelectWnd::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM, bool& bHandled) {
  bHandled = false;
  if (uMsg == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE))
    return ResponseDefaultKeyEvent(*this, wParam, bHandled);
  return 0;
}

#include "panels/CShootControlUI.h"

#include <string>

#include "dui/control/CEditUI.h"
#include "dui/control/COptionUI.h"
#include "dui/layout/CTabLayoutUI.h"
#include "platform/files/FileRead.h"
#include "platform/trace/DebugOutput.h"
#include "skin/SkinContract.h"
#include "storage/JsonReader.h"
#include "storage/ProfileFileSafety.h"
#include "storage/TextConversions.h"

using namespace DuiLib;

namespace {

namespace xml = skin::ShootControl_xml;

constexpr const char* kLeftText = "mouse_move_to_left_text";
constexpr const char* kRightText = "mouse_move_to_right_text";
constexpr const char* kUpText = "mouse_move_to_up_text";
constexpr const char* kDownText = "mouse_move_to_down_text";

void Trace(const std::string& text) {
  DebugOutput(std::string_view("recoil editor: " + text + "\n"));
}

CDuiString Numbered(const char* prefix, int n) {
  CDuiString name;
  name.Format("%s%d", prefix, n);
  return name;
}

CDuiString Figure(int value) {
  CDuiString text;
  text.Format("%d", value);
  return text;
}

// Why a gun file cannot be read as JSON at all, or nothing when it can (or is
// missing or empty, which the caller restores without keeping anything).
std::optional<std::string> Unreadable(const CDuiString& path, bool& missing) {
  const platform::FileReadResult read = JsonFileHelper::ReadFile(path);
  missing = read.Missing() || (read.Read() && read.bytes.empty());
  if (missing) return std::nullopt;
  if (!read.Read()) return platform::DescribeReadFailure(read, JsonFileHelper::kMaxFileSize);
  std::string_view text = read.bytes;
  text = text.substr(0, text.find('\0'));
  if (ParseJsonText(text)) return std::nullopt;
  return std::string(read.bytes.front() == '\0' ? "not JSON (a NUL byte at its start)" : "not JSON");
}

}  // namespace

CShootControlUI::~CShootControlUI() = default;

void* CShootControlUI::GetInterface(const CDuiString& name) {
  if (name == "ShootControl") return this;
  if (name == IShootPanel::kInterfaceName) return static_cast<IShootPanel*>(this);
  return CHorizontalLayoutUI::GetInterface(name);
}

template <typename T>
T* CShootControlUI::Child(T*& cache, const char* name, const char* interfaceName) {
  if (cache == nullptr) {
    if (CControlUI* found = FindSubControl(name)) {
      cache = interfaceName ? static_cast<T*>(found->GetInterface(interfaceName))
                            : static_cast<T*>(found);
    }
  }
  return cache;
}

COptionUI* CShootControlUI::NumberedOption(const char* prefix, int n) {
  CControlUI* found = FindSubControl(Numbered(prefix, n));
  return found ? static_cast<COptionUI*>(found->GetInterface("Option")) : nullptr;
}
COptionUI* CShootControlUI::XCheck() { return Child(m_pXCheck, xml::bullet_x_check, "Option"); }
COptionUI* CShootControlUI::YCheck() { return Child(m_pYCheck, xml::bullet_y_check, "Option"); }
CEditUI* CShootControlUI::XEdit() { return Child(m_pXEdit, xml::bullet_x_eidt, "Edit"); }
CEditUI* CShootControlUI::YEdit() { return Child(m_pYEdit, xml::bullet_y_eidt, "Edit"); }
CEditUI* CShootControlUI::DelayEdit() {
  return Child(m_pDelayEdit, xml::bullet_delay_eidt, "Edit");
}
CControlUI* CShootControlUI::IndexLabel() {
  return Child(m_pIndexLabel, xml::bullet_select_index, nullptr);
}
CControlUI* CShootControlUI::ImageSwitch() {
  return Child(m_pImageSwitch, xml::shoot_image_display_switch, nullptr);
}

bool CShootControlUI::Known(const char* what, int gun, int bullet) const {
  if (gun >= 0 && gun < m_nGunCount && bullet >= 0 && bullet < m_nBulletCount) return true;
  Trace(std::string(what) + " of gun " + std::to_string(gun) + ", bullet " +
        std::to_string(bullet) + ": no such bullet, nothing done");
  return false;
}

void CShootControlUI::Init() {
  ImageSwitch();
  IndexLabel();
  Child(m_pPrevButton, xml::bullet_selected_prev, nullptr);
  Child(m_pNextButton, xml::bullet_selected_next, nullptr);
  XCheck();
  YCheck();
  XEdit();
  YEdit();
  DelayEdit();
  Child(m_pEditLayout, xml::bullet_edit_layout, nullptr);
  Child(m_pImportButton, xml::shootdate_import_btn, nullptr);
  Child(m_pExportButton, xml::shootdate_export_btn, nullptr);
  Child(m_pSaveButton, xml::shootdate_save_btn, nullptr);
  Child(m_pResetButton, xml::shootdate_reset_btn, nullptr);

  for (int gun = 0; gun < m_nGunCount; ++gun) {
    const CDuiString path = GunPath(gun);
    bool missing = false;
    const std::optional<std::string> reason = Unreadable(path, missing);
    if (!missing && !reason) continue;
    // The user's only copy is kept before the factory copy replaces it.
    if (reason && !KeepBadCopy(path, *reason)) {
      Trace(path.str() + " could not be kept aside; it is not restored");
      continue;
    }
    ResetGunFile(gun);
  }
}

void CShootControlUI::SelectGun(int gun) {
  for (int n = 0; n < m_nGunCount; ++n)
    if (COptionUI* option = NumberedOption(xml::shoot_gun_op_.prefix, n))
      option->Selected(false, false);
  if (gun < 0) gun = 0;
  if (gun > m_nGunCount - 1) gun = m_nGunCount - 1;
  m_nCurrentGun = gun;
  if (COptionUI* option = NumberedOption(xml::shoot_gun_op_.prefix, gun))
    option->Selected(true, false);
  CControlUI* found = ImageSwitch();
  if (auto* pages = found ? static_cast<CTabLayoutUI*>(found->GetInterface("TabLayout")) : nullptr)
    pages->SelectItem(gun);
}

void CShootControlUI::SelectBullet(int bullet) {
  for (int n = 0; n < m_nBulletCount; ++n)
    if (COptionUI* option = NumberedOption(xml::bullet_op_.prefix, n))
      option->Selected(false, false);
  if (bullet < 0) bullet = 0;
  if (bullet > m_nBulletCount - 1) bullet = m_nBulletCount - 1;
  m_nCurrentBullet = bullet;
  if (COptionUI* option = NumberedOption(xml::bullet_op_.prefix, bullet))
    option->Selected(true, false);
  if (CControlUI* label = IndexLabel()) label->SetText(Figure(bullet + 1));
  LoadCurrentBullet();
}

void CShootControlUI::LoadBullet(int gun, int bullet) {
  if (!Known("load", gun, bullet)) return;
  const ShootBullet values = ReadShootBullet(m_JsonHelper.ReadJsonFile(GunPath(gun)), bullet);
  if (COptionUI* check = XCheck()) {
    check->Selected(values.xLeft, false);
    check->SetText(values.xLeft ? kLeftText : kRightText);
  }
  if (COptionUI* check = YCheck()) {
    check->Selected(values.yUp, false);
    check->SetText(values.yUp ? kUpText : kDownText);
  }
  if (CEditUI* edit = XEdit()) edit->SetText(Figure(values.x));
  if (CEditUI* edit = YEdit()) edit->SetText(Figure(values.y));
  if (CEditUI* edit = DelayEdit()) edit->SetText(Figure(values.delay));
}

void CShootControlUI::SaveBullet(int gun, int bullet) {
  if (!Known("save", gun, bullet)) return;
  COptionUI* xCheck = XCheck();
  COptionUI* yCheck = YCheck();
  CEditUI* xEdit = XEdit();
  CEditUI* yEdit = YEdit();
  CEditUI* delayEdit = DelayEdit();
  // Without every value the bullet would be written with made-up ones.
  if (!xCheck || !yCheck || !xEdit || !yEdit || !delayEdit) {
    Trace("the editor lacks a control; bullet not saved");
    return;
  }
  ShootBullet values;
  values.xLeft = xCheck->IsSelected();
  values.yUp = yCheck->IsSelected();
  values.x = ReadDecimal(xEdit->GetText().view());
  values.y = ReadDecimal(yEdit->GetText().view());
  values.delay = ReadDecimal(delayEdit->GetText().view());
  SaveShootBullet(GunPath(gun), bullet, values);
}

void CShootControlUI::ResetGunFile(int gun) {
  if (gun < 0 || gun >= m_nGunCount) {
    Trace("reset of gun " + std::to_string(gun) + ": no such gun");
    return;
  }
  CopyShootFile(ShootFilePath(m_DefaultFolder, gun), GunPath(gun), false);
  SelectBullet(m_nCurrentBullet);
}

void CShootControlUI::ImportGunFile(const CDuiString& path) {
  if (path.IsEmpty()) return;
  if (!CopyShootFile(path, GunPath(m_nCurrentGun), true)) return;
  SelectBullet(m_nCurrentBullet);
}

bool CShootControlUI::ExportGunFile(const CDuiString& path) {
  if (path.IsEmpty()) return false;
  return CopyShootFile(GunPath(m_nCurrentGun), path, false);
}

void CShootControlUI::UpdateXDirectionText() {
  if (COptionUI* check = XCheck()) check->SetText(check->IsSelected() ? kLeftText : kRightText);
}

void CShootControlUI::UpdateYDirectionText() {
  if (COptionUI* check = YCheck()) check->SetText(check->IsSelected() ? kUpText : kDownText);
}

#pragma once

#include "device/mouse/IShootPanel.h"
#include "dui/layout/CHorizontalLayoutUI.h"
#include "storage/JsonFileHelper.h"
#include "storage/ShootFiles.h"

namespace DuiLib {
class CEditUI;
class COptionUI;
}  // namespace DuiLib

// The mouse's recoil editor: one bullet of one gun at a time, each edit saved
// into the gun's file ShootData_<n>.Shoot of the user folder, factory copies
// in the default folder. The files hold the whole state; the editor keeps no
// bullet values between loads. Named children are cached once found, the
// numbered gun and bullet options looked up on each use; a missing control
// makes what needs it do nothing. UI thread only.
class CShootControlUI : public DuiLib::CHorizontalLayoutUI, public IShootPanel {
 public:
  CShootControlUI() = default;
  ~CShootControlUI() override;

  LPCTSTR GetClass() const override { return "ShootControlUI"; }
  void* GetInterface(const DuiLib::CDuiString& name) override;

  void SetUserDataFolder(const DuiLib::CDuiString& folder) override { m_UserFolder = folder; }
  void SetDefaultDataFolder(const DuiLib::CDuiString& folder) override { m_DefaultFolder = folder; }
  const DuiLib::CDuiString& GetUserDataFolder() const { return m_UserFolder; }
  void Init() override;

  // Clamped to 0..3; shows the gun's picture, loads nothing.
  void SelectGun(int gun) override;
  int GetCurrentGun() const { return m_nCurrentGun; }
  // Clamped to 0..29; shows b + 1 and loads the bullet of the current gun.
  void SelectBullet(int bullet) override;
  int GetCurrentBullet() const { return m_nCurrentBullet; }
  void SelectPreviousBullet() { SelectBullet(m_nCurrentBullet - 1); }
  void SelectNextBullet() { SelectBullet(m_nCurrentBullet + 1); }

  void LoadCurrentBullet() { LoadBullet(m_nCurrentGun, m_nCurrentBullet); }
  void SaveCurrentBullet() override { SaveBullet(m_nCurrentGun, m_nCurrentBullet); }
  // Guns 0..3 and bullets 0..29 only; anything else is traced and ignored.
  void LoadBullet(int gun, int bullet);
  void SaveBullet(int gun, int bullet);

  void ResetCurrentGun() { ResetGunFile(m_nCurrentGun); }
  // The factory copy over the user's file, then the current bullet shown.
  void ResetGunFile(int gun);
  // Copies a recoil file over the current gun's file and shows the current
  // bullet; a file the editor cannot read is refused (traced).
  void ImportGunFile(const DuiLib::CDuiString& path);
  // False (traced) when the gun file could not be copied to path.
  bool ExportGunFile(const DuiLib::CDuiString& path);

  void UpdateXDirectionText();
  void UpdateYDirectionText();

 private:
  template <typename T>
  T* Child(T*& cache, const char* name, const char* interfaceName);
  DuiLib::COptionUI* NumberedOption(const char* prefix, int n);
  DuiLib::COptionUI* XCheck();
  DuiLib::COptionUI* YCheck();
  DuiLib::CEditUI* XEdit();
  DuiLib::CEditUI* YEdit();
  DuiLib::CEditUI* DelayEdit();
  DuiLib::CControlUI* IndexLabel();
  DuiLib::CControlUI* ImageSwitch();
  DuiLib::CDuiString GunPath(int gun) const { return ShootFilePath(m_UserFolder, gun); }
  // Whether gun and bullet name a bullet of the files; traces when not.
  bool Known(const char* what, int gun, int bullet) const;

  DuiLib::CDuiString m_UserFolder;
  DuiLib::CDuiString m_DefaultFolder;
  int m_nGunCount = kShootGunCount;
  int m_nBulletCount = kShootBulletCount;
  int m_nCurrentGun = 0;
  int m_nCurrentBullet = -1;

  DuiLib::CControlUI* m_pImageSwitch = nullptr;
  DuiLib::CControlUI* m_pIndexLabel = nullptr;
  DuiLib::CControlUI* m_pPrevButton = nullptr;
  DuiLib::CControlUI* m_pNextButton = nullptr;
  DuiLib::COptionUI* m_pXCheck = nullptr;
  DuiLib::COptionUI* m_pYCheck = nullptr;
  DuiLib::CEditUI* m_pXEdit = nullptr;
  DuiLib::CEditUI* m_pYEdit = nullptr;
  DuiLib::CEditUI* m_pDelayEdit = nullptr;
  DuiLib::CControlUI* m_pEditLayout = nullptr;
  DuiLib::CControlUI* m_pImportButton = nullptr;
  DuiLib::CControlUI* m_pExportButton = nullptr;
  DuiLib::CControlUI* m_pSaveButton = nullptr;
  DuiLib::CControlUI* m_pResetButton = nullptr;
  JsonFileHelper m_JsonHelper;
};

#pragma once

#include "dui/control/CLabelUI.h"

namespace DuiLib {

// A value between a minimum and a maximum.
class CProgressUI : public CLabelUI {
 public:
  LPCTSTR GetClass() const override { return "ProgressUI"; }
  void* GetInterface(const CDuiString& name) override;
  bool IsHorizontal() const { return m_bHorizontal; }
  void SetHorizontal(bool horizontal = true) {
    m_bHorizontal = horizontal;
    Invalidate();
  }
  int GetMinValue() const { return m_nMin; }
  void SetMinValue(int min);
  int GetMaxValue() const { return m_nMax; }
  void SetMaxValue(int max);
  int GetValue() const { return m_nValue; }
  // Clamped to the range; never notifies.
  virtual void SetValue(int value);
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  void PaintForeImage(HDC hDC) override;

 protected:
  bool m_bHorizontal = true;
  int m_nMin = 0;
  int m_nMax = 100;
  int m_nValue = 0;
};

}  // namespace DuiLib

#pragma once

#include "dui/control/CProgressUI.h"

namespace DuiLib {

// A progress ring: a disc in the background colour, a pie in the foreground
// colour from the bottom, clockwise, and a white disc inset 10 px over both.
class CCircleProgressUI : public CProgressUI {
 public:
  static constexpr int kRingWidth = 10;

  LPCTSTR GetClass() const override { return "CircleProgress"; }
  void* GetInterface(const CDuiString& name) override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;

  DWORD GetForeColor() const { return m_foreColor; }
  void SetForeColor(DWORD color);

  void PaintBkColor(HDC hDC) override;
  void PaintForeColor(HDC hDC) override;
  // The ring replaces the base's linear bar.
  void PaintForeImage(HDC) override {}

  // Whole degrees of the pie: (value - min) / (max - min) x 360, clamped to
  // 0..360; 0 when the range is empty (max <= min).
  static int SweepDegrees(int value, int min, int max);

 private:
  DWORD m_foreColor = 0;
};

}  // namespace DuiLib

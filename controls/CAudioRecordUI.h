#pragma once

#include <array>

#include "dui/control/CLabelUI.h"

namespace DuiLib {

// A waveform: one black 1-px line per sample, every second pixel, on white.
class CAudioRecordUI : public CLabelUI {
 public:
  static constexpr int kSampleCount = 500;
  static constexpr int kFullScale = 8192;

  CAudioRecordUI();
  LPCTSTR GetClass() const override { return "AudioRecord"; }
  void* GetInterface(const CDuiString& name) override;

  int GetSample(int index) const;
  // Out-of-range indexes are ignored; any value is accepted and clamped when drawn.
  void SetSample(int index, int value);

  // White, with the lines in black; the label's own images are not drawn.
  void PaintBkColor(HDC hDC) override;
  void PaintForeImage(HDC) override {}

  // How many lines fit a control this wide: one per sample while 2i < width.
  static int LineCount(long width);
  // The top of a sample's line; the line runs to bottom - 1. A sample beyond
  // 0..8192 is clamped so the line stays inside the rectangle.
  static long LineTop(const RECT& rc, int sample);

 private:
  std::array<int, kSampleCount> m_samples{};
};

}  // namespace DuiLib

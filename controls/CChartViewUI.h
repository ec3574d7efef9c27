#pragma once

#include <vector>

#include "dui/core/CControlUI.h"

namespace DuiLib {

struct ChartItem {
  CDuiString name;
  double value = 0;
};

// A pie ("view" "pie") or a histogram ("view" "histpgram") of named values,
// with an optional legend or names under the pillars.
class CChartViewUI : public CControlUI {
 public:
  static constexpr int kPieView = 0;
  static constexpr int kHistogramView = 1;

  LPCTSTR GetClass() const override { return "ChartViewUI"; }
  void* GetInterface(const CDuiString& name) override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;

  // The chart comes after everything the base paints, inside its clip.
  void PaintBorder(HDC hDC) override;

  void AddItem(const CDuiString& name, double value);
  void RemoveAllItems();
  const std::vector<ChartItem>& GetItems() const { return m_items; }
  int GetView() const { return m_view; }
  bool IsShowText() const { return m_showText; }
  bool IsShowHtml() const { return m_showHtml; }
  int GetPillarImageWidth() const { return m_pillarImageWidth; }
  int GetShadowImageHeight() const { return m_shadowImageHeight; }

  // Degrees of each item's slice, in item order; negative values count as 0.
  // Empty when the values sum to 0 (nothing to divide).
  static std::vector<double> PieSweeps(const std::vector<ChartItem>& items);
  // The space before and between pillars: (width / pillar width) x 2; 0 for
  // a pillar width of 0 or less (no pillars then).
  static int HistogramGap(long width, int pillarWidth);
  // A pillar's height in a band this high; 0 when the largest value is not positive.
  static long PillarHeight(long bandHeight, double value, double largest);

  // Opaque pie colours 0xAARRGGBB; item j takes colour j mod 18.
  static DWORD PieColor(size_t index);
  // The pie's square: the space left of the legend (less the margins), centred.
  static RECT PieBox(const RECT& rc, bool showText);

 protected:
  virtual void DoPaintPie(HDC hDC);
  virtual void DoPaintHistogram(HDC hDC);

  std::vector<ChartItem> m_items;
  int m_view = kPieView;
  CDuiString m_shadowImage;
  int m_shadowImageHeight = 0;
  CDuiString m_pillarImage;
  int m_pillarImageWidth = 0;
  bool m_showHtml = false;
  bool m_showText = true;
  DWORD m_chartTextColor = 0xFFE6E8EE;
  int m_chartFont = -1;
};

}  // namespace DuiLib

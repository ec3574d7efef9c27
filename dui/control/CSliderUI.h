#pragma once

#include "dui/control/CButtonUI.h"
#include "dui/control/CProgressUI.h"

namespace DuiLib {

// A progress bar the user drags: "movevaluechanged" while dragging, one
// "valuechanged" on release when the value changed; a click on the track or a
// wheel notch moves the value and raises "valuechanged".
class CSliderUI : public CProgressUI {
 public:
  LPCTSTR GetClass() const override { return "SliderUI"; }
  void* GetInterface(const CDuiString& name) override;
  UINT GetControlFlags() const override;
  void SetEnabled(bool enabled = true) override;
  int GetChangeStep() const { return m_nStep; }
  void SetChangeStep(int step) { m_nStep = step > 0 ? step : 1; }
  SIZE GetThumbSize() const { return m_szThumb; }
  void SetThumbSize(SIZE size) { m_szThumb = size; }
  // The thumb's rectangle at the current value.
  RECT GetThumbRect() const;
  CDuiString GetThumbImage() const { return m_sThumbImage; }
  void SetThumbImage(const CDuiString& image) {
    m_sThumbImage = image;
    Invalidate();
  }
  CDuiString GetThumbHotImage() const { return m_sThumbHotImage; }
  CDuiString GetThumbPushedImage() const { return m_sThumbPushedImage; }
  void DoEvent(TEventUI& event) override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  void PaintStatusImage(HDC hDC) override;

 protected:
  int ValueAt(POINT pt) const;

  int m_nStep = 1;
  SIZE m_szThumb{10, 10};
  UINT m_uButtonState = 0;
  int m_nValueAtPress = 0;
  CDuiString m_sThumbImage;
  CDuiString m_sThumbHotImage;
  CDuiString m_sThumbPushedImage;
};

}  // namespace DuiLib

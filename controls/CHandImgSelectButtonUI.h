#pragma once

#include "controls/PictureButtonBase.h"

namespace DuiLib {

// A button showing a picture file; when the picture is larger than the
// control, a drag pans the window of the picture that is shown.
class CHandImgSelectButtonUI : public PictureButtonBase {
 public:
  LPCTSTR GetClass() const override { return "HandImgSelectButton"; }
  void* GetInterface(const CDuiString& name) override;
  void DoEvent(TEventUI& event) override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  void PaintStatusImage(HDC hDC) override;

  const CDuiString& GetHandImage() const { return m_handImage; }
  // "file='<path>' source='l,t,r,b'", or the bare path when the whole
  // picture fits (or failed to load).
  const CDuiString& GetDrawText() const { return m_drawText; }
  const RECT& GetSourceWindow() const { return m_source; }
  SIZE GetImageSize() const { return {m_imageWidth, m_imageHeight}; }

 private:
  void Fit();
  SIZE ViewSize() const;
  void BuildDrawText();
  void Pan(POINT to);

  CDuiString m_handImage;
  CDuiString m_drawText;
  int m_imageWidth = 0;
  int m_imageHeight = 0;
  RECT m_source;
  bool m_panning = false;
  POINT m_last;
};

}  // namespace DuiLib

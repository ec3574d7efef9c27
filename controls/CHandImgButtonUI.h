#pragma once

#include "controls/PictureButtonBase.h"

namespace DuiLib {

// A button showing a picture (a skin image or any file on disk) with a
// delete icon in its lower right corner while hot.
class CHandImgButtonUI : public PictureButtonBase {
 public:
  LPCTSTR GetClass() const override { return "HandImgButton"; }
  void* GetInterface(const CDuiString& name) override;
  void DoEvent(TEventUI& event) override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  void PaintStatusImage(HDC hDC) override;

  const CDuiString& GetHandImage() const { return m_handImage; }
  const CDuiString& GetCurrentDeleteImage() const { return m_currentDeleteImage; }
  void SetDeleteIconHidden(bool hidden);
  bool IsDeleteIconHidden() const { return m_deleteIconHidden; }
  // The delete icon: 20 x 20, its left edge 30 and its top edge 29 inside the
  // right and bottom edges (layout units, which the painter scales for DPI).
  RECT GetDeleteRect() const;

 private:
  CDuiString m_handImage;
  CDuiString m_deleteNormalImage;
  CDuiString m_deleteHotImage;
  CDuiString m_currentDeleteImage;
  bool m_deleteIconHidden = true;
};

}  // namespace DuiLib

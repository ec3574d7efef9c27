#pragma once

#include <cstdint>
#include <vector>

#include "dui/control/CButtonUI.h"

namespace DuiLib {

// One key or LED of a device picture. Over the button's own images it paints
// the LED's colour (while lit) and two marks the key pages switch on.
class CDeviceKeyButtonUI : public CButtonUI {
 public:
  LPCTSTR GetClass() const override { return "DeviceKeyButton"; }
  void* GetInterface(const CDuiString& name) override;
  void DoInit() override {}
  void DoEvent(TEventUI& event) override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  // A key wholly inside the repainted area paints without a clip and a saved
  // painter state of its own: everything it draws stays inside it.
  bool DoPaint(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl) override;
  // Over the button's own state image: the light (tinted with the LED's
  // colour and brightness, only while lit), then the unset and set marks.
  void PaintStatusImage(HDC hDC) override;
  // Over a plain background the key paints every pixel it touches opaquely.
  bool PaintsItsRectOpaquely() const override;

  // colour 0x00BBGGRR, brightness 0..255, lit flag. No repaint: the
  // preview's frame clock repaints the keys whose light changed
  // (RepaintChangedLights). UI thread only.
  void SetLightColor(uint32_t color, uint8_t brightness, bool lit);
  // Repaints the button when its light changed since the last call; true
  // when it did.
  bool RepaintLightIfChanged();
  // The same for every key button below `root` (the root included).
  static void RepaintChangedLights(CControlUI* root);
  // The same for the visible buttons of a list (a page's, listed once); true
  // when any was repainted.
  static bool RepaintChangedLights(const std::vector<CDeviceKeyButtonUI*>& keys);
  // Moves on whenever a key button is shown or hidden (it may then show a
  // light it was never given while hidden). UI thread only.
  static uint64_t VisibilityGeneration();
  void SetVisible(bool visible = true) override;
  void SetInternVisible(bool visible = true) override;
  uint32_t GetLightColor() const { return m_lightColor; }
  uint8_t GetLightBrightness() const { return m_lightBrightness; }
  bool IsLightOn() const { return m_lightOn; }

  void SetSetImageHidden(int hidden);
  int GetSetImageHidden() const { return m_setImageHidden; }
  void SetUnsetImageHidden(int hidden);
  int GetUnsetImageHidden() const { return m_unsetImageHidden; }
  void SetKeySelectedMark(int mark);
  int GetKeySelectedMark() const { return m_selectedMark; }
  void SetMarqueeSelected(int selected);
  int IsMarqueeSelected() const { return m_marqueeSelected; }

  const CDuiString& GetLightImage() const { return m_lightImage; }
  const CDuiString& GetKeySetImage() const { return m_keySetImage; }
  const CDuiString& GetKeyUnsetImage() const { return m_keyUnsetImage; }

 private:
  // The opaque colour under the key while it paints, when there is one: its
  // container's plain background with nothing of its own or of an earlier
  // sibling drawn there.
  bool BackdropColor(DWORD& color) const;
  // The cap the button's state shows (the normal one when the state has none).
  const CDuiString& StateImage() const;

  mutable uint64_t m_overlapSerial = 0;  // PlacementSerial when m_overlapped was found
  mutable bool m_overlapped = true;
  CDuiString m_lightImage;
  CDuiString m_keySetImage;
  CDuiString m_keyUnsetImage;
  bool m_lightOn = false;
  bool m_lightChanged = false;
  uint32_t m_lightColor = 255;
  uint8_t m_lightBrightness = 200;
  int m_setImageHidden = 1;
  int m_unsetImageHidden = 1;
  int m_selectedMark = 0;
  int m_marqueeSelected = 0;
};

}  // namespace DuiLib

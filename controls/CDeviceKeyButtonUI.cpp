#include "controls/CDeviceKeyButtonUI.h"

#include <cassert>

#include "dui/core/CContainerUI.h"
#include "dui/core/CPaintManagerUI.h"
#include "dui/core/UIScheduler.h"
#include "dui/render/CRenderEngine.h"
#include "dui/render/UIPaintContext.h"
#include "platform/trace/DebugOutput.h"

namespace DuiLib {

void* CDeviceKeyButtonUI::GetInterface(const CDuiString& name) {
  if (name == "DeviceKeyButton") return this;
  return CButtonUI::GetInterface(name);
}

void CDeviceKeyButtonUI::DoEvent(TEventUI& event) {
  // A double-click becomes a press of its own ("dbclick"); the release that
  // follows completes the button's ordinary click.
  if (event.Type == UIEVENT_DBLCLICK && IsEnabled() && IsMouseEnabled() &&
      m_rcItem.Contains(event.ptMouse)) {
    m_uButtonState |= UISTATE_PUSHED | UISTATE_CAPTURED;
    if (m_pManager) m_pManager->SetCapture(this);
    Notify("dbclick");
    Invalidate();
    return;
  }
  CButtonUI::DoEvent(event);
}

void CDeviceKeyButtonUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
  const auto is = [name](LPCTSTR candidate) { return EqualsNoCase(name, candidate); };
  if (is("lightimage")) {
    m_lightImage = value;
    Invalidate();
  } else if (is("keysetimage")) {
    m_keySetImage = value;
    Invalidate();
  } else if (is("keyunsetimage")) {
    m_keyUnsetImage = value;
    Invalidate();
  } else if (is("gmnametextcolor")) {
    // Older skins carry it; the colour is checked and not used.
    const std::string text = value ? value : "";
    DWORD color = 0;
    if (!ParseUIColor(text.empty() || text[0] == '#' ? text.c_str() : ("#" + text).c_str(), color))
      DebugOutput("skin: bad colour in gmnametextcolor: " + text + "\n");
  } else {
    CButtonUI::SetAttribute(name, value);
  }
}

bool CDeviceKeyButtonUI::DoPaint(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl) {
  const bool inside = rcPaint.left <= m_rcItem.left && rcPaint.top <= m_rcItem.top &&
                      rcPaint.right >= m_rcItem.right && rcPaint.bottom >= m_rcItem.bottom;
  if (!hDC || !hDC->painter || !inside) return CButtonUI::DoPaint(hDC, rcPaint, pStopControl);
  PaintLayers(hDC);
  return true;
}

bool CDeviceKeyButtonUI::BackdropColor(DWORD& color) const {
  if (m_dwBackColor != 0 || m_dwHotBkColor != 0 || !m_sBkImage.IsEmpty()) return false;
  static const CDuiString kContainer("Container");  // made once: asked for every key every frame
  auto* parent =
      static_cast<CContainerUI*>(m_pParent ? m_pParent->GetInterface(kContainer) : nullptr);
  if (parent == nullptr || !parent->PlainBackgroundUnder(m_rcItem, color)) return false;
  // Whether an earlier sibling overlaps holds until something moves.
  if (m_overlapSerial != PlacementSerial()) {
    m_overlapSerial = PlacementSerial();
    m_overlapped = true;
    for (int i = 0; i < parent->GetCount(); ++i) {
      const CControlUI* sibling = parent->GetItemAt(i);
      if (sibling == this) {
        m_overlapped = false;
        break;
      }
      if (sibling->IsVisible() && sibling->GetPos().Intersects(m_rcItem)) break;
    }
  }
  return !m_overlapped;
}

bool CDeviceKeyButtonUI::PaintsItsRectOpaquely() const {
  DWORD backdrop = 0;
  return BackdropColor(backdrop);
}

const CDuiString& CDeviceKeyButtonUI::StateImage() const {
  if (!IsEnabled()) {
    if (!m_sDisabledImage.IsEmpty()) return m_sDisabledImage;
  } else if (m_uButtonState & UISTATE_PUSHED) {
    if (!m_sPushedImage.IsEmpty()) return m_sPushedImage;
  } else if (m_uButtonState & UISTATE_HOT) {
    if (!m_sHotImage.IsEmpty()) return m_sHotImage;
  } else if (m_uButtonState & UISTATE_FOCUSED) {
    if (!m_sFocusedImage.IsEmpty()) return m_sFocusedImage;
  }
  return m_sNormalImage;
}

void CDeviceKeyButtonUI::PaintStatusImage(HDC hDC) {
  if (!hDC) return;
  const bool lit = m_lightOn && !m_lightImage.IsEmpty();
  // Over a plain background the cap and its light are composed in one pass
  // into an opaque picture; anything else draws layer by layer.
  DWORD backdrop = 0;
  const CDuiString& cap = StateImage();
  const bool plain = BackdropColor(backdrop);
  const bool composed =
      plain && !cap.IsEmpty() &&
      CRenderEngine::DrawOverBackdrop(hDC, m_pManager, m_rcItem, hDC->rcPaint, cap.GetData(),
                                      lit ? m_lightImage.GetData() : nullptr, backdrop,
                                      m_lightColor, m_lightBrightness);
  if (!composed) {
    // The container leaves the background under the key to it.
    if (plain) {
      CRenderEngine::FillAroundPixels(*hDC->painter, ToQRect(m_rcItem), backdrop);
      CRenderEngine::DrawColor(hDC, m_rcItem, backdrop);
    }
    CButtonUI::PaintStatusImage(hDC);
    if (lit)
      CRenderEngine::DrawImageString(hDC, m_pManager, m_rcItem, hDC->rcPaint,
                                     m_lightImage.GetData(), nullptr, m_lightColor,
                                     m_lightBrightness, true);
  }
  if (m_unsetImageHidden == 0) DrawImage(hDC, m_keyUnsetImage);
  if (m_setImageHidden == 0) DrawImage(hDC, m_keySetImage);
}

void CDeviceKeyButtonUI::SetLightColor(uint32_t color, uint8_t brightness, bool lit) {
  assert(!m_pManager || CurrentUIScheduler().IsUIThread());
  if (color == m_lightColor && brightness == m_lightBrightness && lit == m_lightOn) return;
  m_lightColor = color;
  m_lightBrightness = brightness;
  m_lightOn = lit;
  m_lightChanged = true;
}

bool CDeviceKeyButtonUI::RepaintLightIfChanged() {
  if (!m_lightChanged) return false;
  m_lightChanged = false;
  Invalidate();
  return true;
}

void CDeviceKeyButtonUI::RepaintChangedLights(CControlUI* root) {
  if (root == nullptr) return;
  root->FindControl(
      [](CControlUI* control, void*) -> CControlUI* {
        if (auto* key = static_cast<CDeviceKeyButtonUI*>(control->GetInterface("DeviceKeyButton")))
          key->RepaintLightIfChanged();
        return nullptr;  // visit every control
      },
      nullptr, UIFIND_VISIBLE);
}

bool CDeviceKeyButtonUI::RepaintChangedLights(const std::vector<CDeviceKeyButtonUI*>& keys) {
  bool repainted = false;
  for (CDeviceKeyButtonUI* key : keys)
    if (key->IsVisible() && key->RepaintLightIfChanged()) repainted = true;
  return repainted;
}

namespace {
uint64_t g_visibilityGeneration = 0;
}  // namespace

uint64_t CDeviceKeyButtonUI::VisibilityGeneration() { return g_visibilityGeneration; }

void CDeviceKeyButtonUI::SetVisible(bool visible) {
  const bool was = IsVisible();
  CButtonUI::SetVisible(visible);
  if (IsVisible() != was) ++g_visibilityGeneration;
}

void CDeviceKeyButtonUI::SetInternVisible(bool visible) {
  const bool was = IsVisible();
  CButtonUI::SetInternVisible(visible);
  if (IsVisible() != was) ++g_visibilityGeneration;
}

void CDeviceKeyButtonUI::SetSetImageHidden(int hidden) {
  if (m_setImageHidden == hidden) return;
  m_setImageHidden = hidden;
  Invalidate();
}

void CDeviceKeyButtonUI::SetUnsetImageHidden(int hidden) {
  if (m_unsetImageHidden == hidden) return;
  m_unsetImageHidden = hidden;
  Invalidate();
}

void CDeviceKeyButtonUI::SetKeySelectedMark(int mark) {
  if (m_selectedMark == mark) return;
  m_selectedMark = mark;
  Invalidate();
}

void CDeviceKeyButtonUI::SetMarqueeSelected(int selected) {
  if (m_marqueeSelected != selected) m_marqueeSelected = selected;
}

}  // namespace DuiLib

#include "controls/CCloudShareListItemUI.h"

#include "dui/render/CRenderEngine.h"

using namespace DuiLib;

void CCloudShareListItemUI::PaintBkColor(HDC hDC) {
  CListContainerElementUI::PaintBkColor(hDC);
  if (!m_bHot || m_bSelected || !m_pOwner) return;
  DWORD color = 0;
  if (ParseUIColor(m_pOwner->AsControl()->GetCustomAttribute("itemlinecolor").GetData(), color))
    CRenderEngine::DrawRect(hDC, m_rcItem, 1, color);
}

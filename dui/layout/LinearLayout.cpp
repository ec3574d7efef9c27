#include <algorithm>

#include "dui/layout/CHorizontalLayoutUI.h"
#include "dui/layout/CVerticalLayoutUI.h"

namespace DuiLib {
namespace {

// Lays out children along one axis. Vertical: main axis y, cross axis x.
struct Axis {
  bool vertical;
  long Main(SIZE s) const { return vertical ? s.cy : s.cx; }
  long Cross(SIZE s) const { return vertical ? s.cx : s.cy; }
  long MainMin(const CControlUI* c) const {
    return vertical ? c->GetMinHeight() : c->GetMinWidth();
  }
  long MainMax(const CControlUI* c) const {
    return vertical ? c->GetMaxHeight() : c->GetMaxWidth();
  }
  long CrossMin(const CControlUI* c) const {
    return vertical ? c->GetMinWidth() : c->GetMinHeight();
  }
  long CrossMax(const CControlUI* c) const {
    return vertical ? c->GetMaxWidth() : c->GetMaxHeight();
  }
  long PadBefore(RECT p) const { return vertical ? p.top : p.left; }
  long PadAfter(RECT p) const { return vertical ? p.bottom : p.right; }
  long CrossBefore(RECT p) const { return vertical ? p.left : p.top; }
  long CrossAfter(RECT p) const { return vertical ? p.right : p.bottom; }
};

}  // namespace

// Shared by both linear layouts; friend access is not needed as every input is public.
static SIZE LayOut(const Axis& axis, const std::vector<CControlUI*>& items, RECT content,
                   int childPadding, UINT crossAlign, SIZE scroll,
                   const std::function<void(CControlUI*)>& placeFloat) {
  const long mainSpace = axis.vertical ? content.Height() : content.Width();
  const long crossSpace = axis.vertical ? content.Width() : content.Height();
  const SIZE available{content.Width(), content.Height()};

  long fixedTotal = 0;
  int adjustable = 0;
  int visible = 0;
  for (CControlUI* item : items) {
    if (!item->IsOwnVisible() || item->IsFloat()) continue;
    ++visible;
    const RECT pad = item->GetPadding();
    const long size = axis.Main(item->EstimateSize(available));
    if (size == 0) {
      ++adjustable;
      fixedTotal += axis.MainMin(item);
    } else {
      fixedTotal +=
          std::clamp(size, axis.MainMin(item), std::max(axis.MainMin(item), axis.MainMax(item)));
    }
    fixedTotal += axis.PadBefore(pad) + axis.PadAfter(pad);
  }
  if (visible > 1) fixedTotal += static_cast<long>(childPadding) * (visible - 1);
  long remaining = std::max(0L, mainSpace - fixedTotal);
  int adjustableLeft = adjustable;

  long cursor = (axis.vertical ? content.top - scroll.cy : content.left - scroll.cx);
  long used = 0;
  for (CControlUI* item : items) {
    if (!item->IsOwnVisible()) continue;
    if (item->IsFloat()) {
      placeFloat(item);
      continue;
    }
    const RECT pad = item->GetPadding();
    const SIZE estimate = item->EstimateSize(available);
    long size = axis.Main(estimate);
    if (size == 0) {
      const long share = adjustableLeft > 1 ? remaining / adjustableLeft : remaining;
      size = axis.MainMin(item) + share;
      remaining -= share;
      --adjustableLeft;
    }
    size = std::clamp(size, axis.MainMin(item), std::max(axis.MainMin(item), axis.MainMax(item)));

    long cross = axis.Cross(estimate);
    const long crossRoom = crossSpace - axis.CrossBefore(pad) - axis.CrossAfter(pad);
    if (cross == 0) cross = crossRoom;
    cross =
        std::clamp(cross, axis.CrossMin(item), std::max(axis.CrossMin(item), axis.CrossMax(item)));
    long crossStart = (axis.vertical ? content.left - scroll.cx : content.top - scroll.cy) +
                      axis.CrossBefore(pad);
    if (crossAlign == 1) crossStart += (crossRoom - cross) / 2;
    if (crossAlign == 2) crossStart += crossRoom - cross;

    cursor += axis.PadBefore(pad);
    RECT rc = axis.vertical ? RECT{crossStart, cursor, crossStart + cross, cursor + size}
                            : RECT{cursor, crossStart, cursor + size, crossStart + cross};
    item->SetPos(rc, false);
    cursor += size + axis.PadAfter(pad) + childPadding;
    used += size + axis.PadBefore(pad) + axis.PadAfter(pad) + childPadding;
  }
  if (visible > 0) used -= childPadding;
  return axis.vertical ? SIZE{content.Width(), used} : SIZE{used, content.Height()};
}

void* CVerticalLayoutUI::GetInterface(const CDuiString& name) {
  if (name == "VerticalLayout") return this;
  return CContainerUI::GetInterface(name);
}

void CVerticalLayoutUI::SetPos(RECT rc, bool bNeedInvalidate) {
  CControlUI::SetPos(rc, bNeedInvalidate);
  const RECT content = ContentRect();
  // The scroll range depends on the content, which depends on nothing scrolled.
  const SIZE used = LayOut(Axis{true}, m_items, content, m_iChildPadding, m_iChildAlign,
                           m_szScrollPos, [this](CControlUI* c) { SetFloatPos(c); });
  const SIZE before = m_szScrollPos;
  SetContentSize(used);
  if (before.cy != m_szScrollPos.cy)
    LayOut(Axis{true}, m_items, content, m_iChildPadding, m_iChildAlign, m_szScrollPos,
           [this](CControlUI* c) { SetFloatPos(c); });
}

void* CHorizontalLayoutUI::GetInterface(const CDuiString& name) {
  if (name == "HorizontalLayout") return this;
  return CContainerUI::GetInterface(name);
}

void CHorizontalLayoutUI::SetPos(RECT rc, bool bNeedInvalidate) {
  CControlUI::SetPos(rc, bNeedInvalidate);
  const RECT content = ContentRect();
  const UINT align = m_iChildVAlign == DT_VCENTER ? 1 : m_iChildVAlign == DT_BOTTOM ? 2 : 0;
  const SIZE used = LayOut(Axis{false}, m_items, content, m_iChildPadding, align, m_szScrollPos,
                           [this](CControlUI* c) { SetFloatPos(c); });
  const SIZE before = m_szScrollPos;
  SetContentSize(used);
  if (before.cx != m_szScrollPos.cx)
    LayOut(Axis{false}, m_items, content, m_iChildPadding, align, m_szScrollPos,
           [this](CControlUI* c) { SetFloatPos(c); });
}

}  // namespace DuiLib

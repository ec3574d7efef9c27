#pragma once

#include <vector>

#include "dui/core/CControlUI.h"

namespace DuiLib {

class IContainerUI {
 public:
  virtual ~IContainerUI() = default;
  virtual CControlUI* GetItemAt(int index) const = 0;
  virtual int GetItemIndex(CControlUI* control) const = 0;
  virtual bool SetItemIndex(CControlUI* control, int index) = 0;
  virtual int GetCount() const = 0;
  virtual bool Add(CControlUI* control) = 0;
  virtual bool AddAt(CControlUI* control, int index) = 0;
  virtual bool Remove(CControlUI* control, bool bDoNotDestroy = false) = 0;
  virtual bool RemoveAt(int index, bool bDoNotDestroy = false) = 0;
  virtual void RemoveAll() = 0;
};

// A control with children. The plain container stacks every child over its
// inset rectangle; the layouts arrange them. Owns its children.
class CContainerUI : public CControlUI, public IContainerUI {
 public:
  CContainerUI() = default;
  ~CContainerUI() override;

  LPCTSTR GetClass() const override { return "ContainerUI"; }
  void* GetInterface(const CDuiString& name) override;

  CControlUI* GetItemAt(int index) const override;
  int GetItemIndex(CControlUI* control) const override;
  bool SetItemIndex(CControlUI* control, int index) override;
  int GetCount() const override;
  bool Add(CControlUI* control) override;
  bool AddAt(CControlUI* control, int index) override;
  bool Remove(CControlUI* control, bool bDoNotDestroy = false) override;
  bool RemoveAt(int index, bool bDoNotDestroy = false) override;
  void RemoveAll() override;

  // The direct children as the tree holds them (list bodies and headers included).
  const std::vector<CControlUI*>& GetChildren() const { return m_items; }

  virtual RECT GetInset() const { return m_rcInset; }
  virtual void SetInset(RECT inset);
  virtual int GetChildPadding() const { return m_iChildPadding; }
  virtual void SetChildPadding(int padding);
  virtual UINT GetChildAlign() const { return m_iChildAlign; }
  virtual void SetChildAlign(UINT align);
  virtual UINT GetChildVAlign() const { return m_iChildVAlign; }
  virtual void SetChildVAlign(UINT align);
  virtual bool IsAutoDestroy() const { return m_bAutoDestroy; }
  virtual void SetAutoDestroy(bool autoDestroy) { m_bAutoDestroy = autoDestroy; }
  virtual bool IsMouseChildEnabled() const { return m_bMouseChildEnabled; }
  virtual void SetMouseChildEnabled(bool enabled = true) { m_bMouseChildEnabled = enabled; }

  // Depth-first, the first match in tree order (this control included).
  CControlUI* FindSubControl(const CDuiString& name);

  // Scrolling: content offset and how far it can go.
  virtual void EnableScrollBar(bool vertical = true, bool horizontal = false);
  bool IsVScrollEnabled() const { return m_bVScroll; }
  virtual SIZE GetScrollPos() const { return m_szScrollPos; }
  virtual SIZE GetScrollRange() const { return m_szScrollRange; }
  virtual void SetScrollPos(SIZE pos);
  virtual void LineUp();
  virtual void LineDown();
  // One wheel notch over rows: the desktop's rows per notch, each as tall as
  // the first shown child.
  void WheelRows(bool up);
  virtual void HomeUp();
  virtual void EndDown();
  // Scrolls so that the rectangle (in client coordinates) is in view.
  virtual void EnsureVisible(const RECT& rc);

  void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true) override;
  void SetPos(RECT rc, bool bNeedInvalidate = true) override;
  void DoEvent(TEventUI& event) override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  CControlUI* FindControl(FINDCONTROLPROC proc, void* data, UINT flags) override;
  bool DoPaint(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl) override;
  // A plain background inside the edges is not filled under children that
  // paint their rectangle opaquely.
  void PaintBkColor(HDC hDC) override;
  bool CoversOpaquely(const RECT& rc) const override;
  // The one colour (0xFFRRGGBB) every pixel of rc holds once the container
  // painted itself: its opaque background, with no image, rounded corner or
  // border there. False when rc may hold anything else.
  bool PlainBackgroundUnder(const RECT& rc, DWORD& color) const;

 protected:
  // Places a floating child relative to this container's rectangle.
  void SetFloatPos(CControlUI* child);
  RECT ContentRect() const;  // the rectangle minus inset
  // Records how far the content overflows and clamps the scroll position.
  void SetContentSize(SIZE content);

  std::vector<CControlUI*> m_items;
  bool m_paintsEveryChild = false;  // this paint pass reaches every child
  RECT m_rcInset;
  int m_iChildPadding = 0;
  UINT m_iChildAlign = DT_LEFT;  // DT_LEFT, DT_CENTER or DT_RIGHT
  UINT m_iChildVAlign = DT_TOP;  // DT_TOP, DT_VCENTER or DT_BOTTOM
  bool m_bAutoDestroy = true;
  bool m_bMouseChildEnabled = true;
  // Draws where the view is when the content overflows downwards.
  void PaintVScrollBar(HDC hDC, const RECT& clip);
  bool m_bVScroll = false;
  bool m_bHScroll = false;
  SIZE m_szScrollPos;
  SIZE m_szScrollRange;
  int m_iScrollLine = 8;

 private:
  void Detach(CControlUI* control, bool destroy);
};

}  // namespace DuiLib

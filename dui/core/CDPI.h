#pragma once

namespace DuiLib {

// A window's DPI and the scale it gives (percent of 96 DPI).
class CDPI {
 public:
  int GetDPI() const { return m_dpi; }
  // Percent: 100 at 96 DPI, 150 at 144.
  int GetScale() const { return m_dpi * 100 / 96; }
  void SetScale(int dpi) { m_dpi = dpi > 0 ? dpi : 96; }
  // A length at 96 DPI scaled to this DPI, rounded to nearest.
  int Scale(int value) const {
    const long long scaled = static_cast<long long>(value) * m_dpi;
    return static_cast<int>(scaled >= 0 ? (scaled + 48) / 96 : -((-scaled + 48) / 96));
  }

 private:
  int m_dpi = 96;
};

}  // namespace DuiLib

#include "device/light/KeyboardMusicModes.h"

#include <array>
#include <numeric>

#include "device/light/FramePaint.h"
#include "device/light/LevelDecay.h"
#include "device/light/StepPhase.h"

namespace {

constexpr uint8_t kMusicDecay = 29;
constexpr uint8_t kDarkBelow = 10;
using Levels = std::array<int, kMusicLevelCount>;

uint8_t Bright(const KeyboardEffect& e) { return BrightnessLevels[e.info.Light]; }
bool Forward(const KeyboardEffect& e) { return e.info.Fx != 0; }
bool SevenColours(const KeyboardEffect& e) { return e.audio.SevenColorFlags != 0; }
WheelColor Background(const KeyboardEffect& e) {
  return {e.audio.BkColorR, e.audio.BkColorG, e.audio.BkColorB};
}
WheelColor Foreground(const KeyboardEffect& e) {
  return {e.audio.FgColorR, e.audio.FgColorG, e.audio.FgColorB};
}

// The level set of this frame; the next frame sees zeros unless new levels came.
Levels TakeLevels(KeyboardEffect& e) {
  const Levels levels = e.modes.musicLevels;
  e.modes.musicLevels.fill(0);
  return levels;
}

// The key of a grid cell; none outside the grid or for an empty cell.
uint8_t GridKey(int column, int row) {
  if (column < 0 || column >= static_cast<int>(kGridColumns) || row < 0 ||
      row >= static_cast<int>(kGridRows)) {
    return kNoKey;
  }
  return KeyGrid[column][row];
}

bool IsKey(uint8_t key) { return key < kLayoutKeys; }
bool IsDark(const KeyboardEffect& e, uint8_t key) { return e.work.ledLevels[key] < kDarkBelow; }
// An absent neighbour (170 or more) or a dark one lets a key fade.
bool AbsentOrDark(const KeyboardEffect& e, uint8_t key) { return key >= kNoKey || IsDark(e, key); }

void Decay(KeyboardEffect& e, uint8_t key, uint8_t variant = kMusicDecay) {
  e.work.ledLevels[key] = DecayLevel(e.work.ledLevels[key], variant);
}

void BarCell(KeyboardEffect& e, uint8_t key, WheelColor fg) {
  e.work.ledLevels[key] = 255;
  PaintLed(e.frame, key, fg, ScaleLevel(255, Bright(e)));
}

void RestCell(KeyboardEffect& e, uint8_t key, WheelColor fg) {
  if (IsDark(e, key)) return PaintLed(e.frame, key, Background(e), Bright(e));
  PaintLed(e.frame, key, fg, ScaleLevel(e.work.ledLevels[key], Bright(e)));
}

// Six bands: consecutive groups of levels, each the group's sum / 3.
std::array<int64_t, 6> Bands(const Levels& levels, const std::array<int, 6>& groups) {
  std::array<int64_t, 6> bands{};
  size_t at = 0;
  for (size_t b = 0; b < groups.size(); ++b) {
    int64_t sum = 0;
    for (int n = 0; n < groups[b]; ++n) sum += levels[at++];
    bands[b] = sum / 3;
  }
  return bands;
}

int64_t HeightOf(int64_t level, bool capped) {
  const int64_t height = 600 - level * 600 / 2000;
  return capped && height < 0 ? 500 : height;
}

}  // namespace

int64_t MusicHeight(int level) { return HeightOf(level, false); }
int64_t MusicHeightCapped(int level) { return HeightOf(level, true); }

int MusicLoudness(std::span<const int, kMusicLevelCount> levels) {
  int64_t sum = 0;
  for (int level : levels) sum += MusicHeightCapped(level);
  return static_cast<int>(25 - (sum / 25) * 25 / 600);
}

void EffectMusic(KeyboardEffect& e) {
  switch (e.audio.AudioMode) {
    case 0: EffectMusicSpectrum0(e); break;
    case 1: EffectMusicSpectrum1(e); break;
    case 2: EffectMusicKeys(e); break;
    case 3: EffectMusicSpectrum3(e); break;
    case 4: EffectMusicSpectrum4(e); break;
    case 5: EffectMusicSpectrum5(e); break;
    case 6: EffectMusicSpectrum6(e); break;
    default: break;  // the frame stays as it is
  }
}

void EffectMusicSpectrum0(KeyboardEffect& e) {
  const Levels levels = TakeLevels(e);
  e.work.effectPhase = StepPhase(Forward(e), 192, e.work.effectPhase, 1);
  uint8_t c = e.work.effectPhase;
  for (int x = 0; x < static_cast<int>(kGridColumns); ++x) {
    const int64_t n = (MusicHeight(levels[x]) + 100) * 6 / 600;
    c = static_cast<uint8_t>((c + 10) % 192);
    const WheelColor fg = SevenColours(e) ? ColorWheel[c] : Foreground(e);
    for (int r = 0; r < static_cast<int>(kGridRows); ++r) {
      const uint8_t key = GridKey(x, r);
      if (!IsKey(key)) continue;
      if (r == 0 || AbsentOrDark(e, GridKey(x, r - 1))) Decay(e, key);
      if (r >= n) BarCell(e, key, fg);
      else RestCell(e, key, fg);
    }
  }
}

void EffectMusicSpectrum5(KeyboardEffect& e) {
  const Levels levels = TakeLevels(e);
  const auto bands = Bands(levels, {2, 3, 3, 4, 5, 7});
  e.work.effectPhase = StepPhase(Forward(e), 192, e.work.effectPhase, 1);
  for (int r = 0; r < static_cast<int>(kGridRows); ++r) {
    const int64_t n = 23 - (HeightOf(bands[5 - r], true) + 100) * 23 / 600;
    uint8_t c = e.work.effectPhase;
    for (int x = 0; x < static_cast<int>(kGridColumns); ++x) {
      c = static_cast<uint8_t>((c + 3) % 192);
      const WheelColor fg = SevenColours(e) ? ColorWheel[c] : Foreground(e);
      const uint8_t key = GridKey(x, r);
      if (!IsKey(key)) continue;
      if (x >= 21 || AbsentOrDark(e, GridKey(x + 1, r))) Decay(e, key);
      if (x <= n) BarCell(e, key, fg);
      else RestCell(e, key, fg);
    }
  }
}

void EffectMusicSpectrum6(KeyboardEffect& e) {
  const Levels levels = TakeLevels(e);
  const auto bands = Bands(levels, {2, 2, 3, 4, 5, 5});
  e.work.effectPhase = StepPhase(Forward(e), 192, e.work.effectPhase, 1);
  for (int r = 0; r < static_cast<int>(kGridRows); ++r) {
    const int64_t n = HeightOf(bands[r], true) * 23 / 600;
    uint8_t c = e.work.effectPhase;
    const bool odd = (r % 2) != 0;
    for (int x = 0; x < static_cast<int>(kGridColumns); ++x) {
      const uint8_t key = GridKey(x, r);
      if (!IsKey(key)) continue;
      bool bar = false;
      if (odd) {
        if (x >= 21 || AbsentOrDark(e, GridKey(x + 1, r))) Decay(e, key);
        bar = x <= 23 - n;
      } else {
        if (x < 2 || AbsentOrDark(e, GridKey(x - 1, r))) Decay(e, key);
        bar = x >= n;
      }
      WheelColor fg = Foreground(e);
      if (SevenColours(e) && (bar || !IsDark(e, key))) {
        c = static_cast<uint8_t>((c + 2) % 192);
        fg = ColorWheel[c];
      }
      if (bar) BarCell(e, key, fg);
      else RestCell(e, key, fg);
    }
  }
}

void EffectMusicSpectrum1(KeyboardEffect& e) {
  const Levels levels = TakeLevels(e);
  e.work.effectPhase = StepPhase(Forward(e), 192, e.work.effectPhase, 1);
  e.work.effectColorIndex = StepPhase(Forward(e), 25, e.work.effectColorIndex, 1);
  uint8_t o = e.work.effectColorIndex;
  for (int r = 0; r < static_cast<int>(kGridRows); ++r) {
    o = static_cast<uint8_t>((o + 3) % 25);
    const int64_t left = (MusicHeightCapped(levels[o]) + 100) * 12 / 600;
    const int64_t right = (MusicHeightCapped(levels[2 * r + 1]) + 100) * 12 / 600;
    uint8_t c = e.work.effectPhase;
    for (int x = 0; x < static_cast<int>(kGridColumns); ++x) {
      c = static_cast<uint8_t>((c + 7) % 192);
      const WheelColor fg = SevenColours(e) ? ColorWheel[c] : Foreground(e);
      const uint8_t key = GridKey(x, r);
      if (!IsKey(key)) continue;
      bool bar = false;
      if (x <= 8) {
        if (AbsentOrDark(e, GridKey(x - 1, r))) Decay(e, key);
        bar = x >= left;
      } else {
        if (x >= 21 || AbsentOrDark(e, GridKey(x + 1, r))) Decay(e, key);
        bar = x - 9 <= 12 - right;
      }
      if (bar) BarCell(e, key, fg);
      else RestCell(e, key, fg);
    }
  }
}

void EffectMusicSpectrum3(KeyboardEffect& e) {
  const Levels levels = TakeLevels(e);
  int64_t sum = 0;
  for (int level : levels) sum += MusicHeightCapped(level);
  const int64_t q = (sum / 25) * 20 / 600;
  e.work.effectPhase = StepPhase(Forward(e), 192, e.work.effectPhase, static_cast<uint8_t>(q));
  uint8_t c = e.work.effectPhase;
  const uint8_t bright = Bright(e);
  for (size_t row = 0; row < DiagonalGrid.size(); ++row) {
    c = static_cast<uint8_t>((c + 9) % 192);
    for (uint8_t key : DiagonalGrid[row]) {
      if (!IsKey(CheckKeyInOrder(key))) continue;
      // The light pass is the frame's only writer here: the LED keeps its
      // colour by reading it back.
      WheelColor colour = ColorWheel[c];
      if (static_cast<int64_t>(row) < 20 - q) {
        e.work.ledLevels[key] = 255;
      } else {
        Decay(e, key, 0);
        const LedColor shown = e.frame.GetColor(key);
        colour = {shown.red, shown.green, shown.blue};
      }
      PaintLed(e.frame, key, colour, ScaleLevel(e.work.ledLevels[key], bright));
    }
  }
}

void EffectMusicSpectrum4(KeyboardEffect& e) {
  const Levels levels = TakeLevels(e);
  e.work.effectPhase = StepPhase(Forward(e), 192, e.work.effectPhase, 1);
  uint8_t o = e.work.effectColorIndex;
  for (int x = 0; x < static_cast<int>(kGridColumns); ++x) {
    o = static_cast<uint8_t>((o + 1) % 25);
    const int64_t n = (MusicHeight(levels[o]) + 100) * 6 / 600;
    const uint8_t bottom = GridKey(x, 5);
    if (!IsKey(bottom)) continue;
    int& peak = e.modes.musicPeakFlags[x];
    for (int r = 0; r < static_cast<int>(kGridRows); ++r) {
      if (peak != 0 && IsDark(e, bottom)) peak = 0;
      const uint8_t key = GridKey(x, r);
      if (!IsKey(key)) continue;
      const uint8_t above = GridKey(x, r - 1);
      if (r == 0 || above >= kNoKey || e.work.ledLevels[above] < 5) Decay(e, key);
      if (IsDark(e, key)) {
        PaintLed(e.frame, key, Background(e), Bright(e));
      } else {
        const WheelColor fg =
            SevenColours(e) ? ColorWheel[e.work.ledColorIndex[key]] : Foreground(e);
        PaintLed(e.frame, key, fg, ScaleLevel(e.work.ledLevels[key], Bright(e)));
      }
      if (r >= n && peak == 0) {
        e.work.ledLevels[key] = 255;
        peak = 1;
      }
    }
  }
}

void EffectMusicKeys(KeyboardEffect& e) {
  LightRippleFront(e);
  AdvanceRipple(e);
  for (size_t k = 0; k < kMaxLeds; ++k) {
    const uint8_t key = static_cast<uint8_t>(k);
    Decay(e, key);
    uint8_t& index = e.work.ledColorIndex[key];
    index = StepPhase(true, 192, index, 9);
    if (e.work.ledLevels[key] > 9) {
      const WheelColor fg = SevenColours(e) ? ColorWheel[index] : Foreground(e);
      PaintLed(e.frame, key, fg, ScaleLevel(e.work.ledLevels[key], Bright(e)));
    } else {
      PaintLed(e.frame, key, Background(e), Bright(e));
    }
  }
}

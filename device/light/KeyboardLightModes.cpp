#include "device/light/KeyboardLightModes.h"

#include <algorithm>
#include <optional>

#include "device/light/FramePaint.h"
#include "device/light/KeyboardMusicModes.h"
#include "device/light/LevelDecay.h"
#include "device/light/StepPhase.h"

namespace {

constexpr uint8_t kRainMode = 24;

uint8_t Bright(const KeyboardEffect& e) { return BrightnessLevels[e.info.Light]; }
bool Forward(const KeyboardEffect& e) { return e.info.Fx != 0; }
bool Multi(const KeyboardEffect& e) { return e.info.MultiColor != 0; }
WheelColor Own(const KeyboardEffect& e) { return {e.info.Red, e.info.Green, e.info.Blue}; }

bool IsLayoutKey(uint8_t key) { return key < kLayoutKeys; }

void Paint(KeyboardEffect& e, uint8_t key, WheelColor color, uint8_t level) {
  PaintLed(e.frame, key, color, level);
}

// What the per-key loops paint with, read once per frame.
struct KeyPainter {
  explicit KeyPainter(KeyboardEffect& e)
      : frame(e.frame),
        levels(e.work.ledLevels.data()),
        indexes(e.work.ledColorIndex.data()),
        bright(Bright(e)),
        multi(Multi(e)),
        own(Own(e)) {}

  // The key's own wheel colour with the multicolour flag, else the LightInfo colour.
  WheelColor Colour(uint8_t key) const { return multi ? ColorWheel[indexes[key]] : own; }
  void Paint(uint8_t key, WheelColor color, uint8_t curve) const {
    frame.Set(key, PackLedColor({color.red, color.green, color.blue, ScaleLevel(curve, bright)}));
  }
  // LED k = its colour at bright x work level.
  void ByLevel(uint8_t key) const { Paint(key, Colour(key), levels[key]); }

  LedFrame& frame;
  uint8_t* levels;
  uint8_t* indexes;
  const uint8_t bright;
  const bool multi;
  const WheelColor own;
};

WheelColor KeyColour(const KeyboardEffect& e, uint8_t key) {
  return Multi(e) ? ColorWheel[e.work.ledColorIndex[key]] : Own(e);
}

void PaintByLevel(KeyboardEffect& e, uint8_t key) {
  Paint(e, key, KeyColour(e, key), ScaleLevel(e.work.ledLevels[key], Bright(e)));
}

void Decay(KeyboardEffect& e, uint8_t key, uint8_t variant) {
  e.work.ledLevels[key] = DecayLevel(e.work.ledLevels[key], variant);
}

void DecayAndPaintLayoutKeys(KeyboardEffect& e) {
  const KeyPainter paint(e);
  const uint8_t* decay = DecayTableFor(e.mode).data();
  for (uint8_t key = 0; key < kLayoutKeys; ++key) {
    paint.levels[key] = decay[paint.levels[key]];
    paint.ByLevel(key);
  }
}

template <typename Fn>
void ForGridKeysOfColumn(size_t column, Fn&& fn) {
  for (uint8_t key : KeyGrid[column]) {
    if (IsLayoutKey(key)) fn(key);
  }
}

template <typename Fn>
void ForDiagonalRow(size_t row, Fn&& fn) {
  for (uint8_t key : DiagonalGrid[row]) fn(key);
}

uint8_t PlaneUnion(const KeyboardEffect& e, size_t column) {
  uint8_t bits = 0;
  for (const auto& plane : e.modes.ripplePlanes) bits |= plane[column];
  return bits;
}

void SetPlaneBit(KeyboardEffect& e, size_t column, size_t row) {
  for (auto& plane : e.modes.ripplePlanes) plane[column] |= static_cast<uint8_t>(1u << row);
}

struct GridCell {
  int column;
  int row;
};

// The first grid cell holding the key, columns first.
std::optional<GridCell> FindInGrid(uint8_t key) {
  for (int c = 0; c < static_cast<int>(kGridColumns); ++c) {
    for (int r = 0; r < static_cast<int>(kGridRows); ++r) {
      if (KeyGrid[c][r] == key) return GridCell{c, r};
    }
  }
  return std::nullopt;
}

// The neighbourhood of a pressed key in mode 25, with what a press adds and a
// release takes away.
struct Neighbour {
  int dc;
  int dr;
  uint8_t raise;
  uint8_t drop;
};
constexpr std::array<Neighbour, 12> kNeighbours = {{
    {0, -1, 150, 15}, {0, 1, 150, 15}, {-1, 0, 150, 15}, {1, 0, 150, 15},  // orthogonal
    {0, -2, 90, 90},  {0, 2, 90, 90},                                      // near
    {-1, -1, 90, 90}, {1, -1, 90, 90}, {-1, 1, 90, 90}, {1, 1, 90, 90},    // diagonal
    {-2, 0, 60, 90},  {2, 0, 60, 90},                                      // far
}};

// The key of a grid cell, when the cell is inside the grid and holds one.
std::optional<uint8_t> CellKey(int column, int row) {
  if (column < 0 || column >= static_cast<int>(kGridColumns) || row < 0 ||
      row >= static_cast<int>(kGridRows)) {
    return std::nullopt;
  }
  const uint8_t key = KeyGrid[column][row];
  if (!IsLayoutKey(key)) return std::nullopt;
  return key;
}

// A wave walking the wheel (or a curve) column by column.
void PaintColumnsWith(KeyboardEffect& e, uint8_t index, uint8_t limit, uint8_t unitStep,
                      const uint8_t* curve) {
  for (size_t c = 0; c < kGridColumns; ++c) {
    ForGridKeysOfColumn(c, [&](uint8_t key) {
      if (curve == nullptr) {
        Paint(e, key, ColorWheel[index], Bright(e));
      } else {
        Paint(e, key, Own(e), ScaleLevel(curve[index], Bright(e)));
      }
    });
    index = static_cast<uint8_t>((index + unitStep) % limit);
  }
}

}  // namespace

// ---- mode start ---------------------------------------------------------------

void ResetEffectState(KeyboardEffect& e) {
  e.work.effectPhase = 0;
  e.modes.effectStage = 0;
  e.work.ledColorIndex.fill(0);
  e.modes.keyState.fill(0);
  e.work.ledLevels.fill(0);
  for (auto& plane : e.modes.ripplePlanes) plane.fill(0);
  ResetMusicState(e);
}

void ResetMusicState(KeyboardEffect& e) {
  e.modes.musicLevels.fill(0);
  e.modes.musicPeakFlags.fill(0x01010101);
}

void SetupRainbowPhases(KeyboardEffect& e) {
  uint8_t s = 0;
  for (size_t key = 0; key < kMaxLeds; ++key) {
    s = static_cast<uint8_t>((s + 33) % 192);
    e.work.ledColorIndex[key] = s;
  }
}

void SetupGridPhases(KeyboardEffect& e) {
  for (size_t c = 0; c < kGridColumns; ++c) {
    for (size_t r = 0; r < kGridRows; ++r) {
      const uint8_t key = KeyGrid[c][r];
      if (!IsLayoutKey(key)) continue;
      e.work.ledLevels[key] = GridStartPhases[c][r];
      e.work.ledColorIndex[key] = static_cast<uint8_t>(6 * c);
    }
  }
}

void SetupSpiralPhases(KeyboardEffect& e) {
  for (size_t c = 0; c < SpiralGrid.size(); ++c) {
    uint8_t a = static_cast<uint8_t>(192 - 8 * c);
    for (uint8_t key : SpiralGrid[c]) {
      a = static_cast<uint8_t>(a - 35);
      if (a >= 192) a = static_cast<uint8_t>(a - 63);
      if (key >= kMaxLeds) continue;
      e.modes.keyPhase[key] = a;
      e.work.ledColorIndex[key] = static_cast<uint8_t>(7 * c);
    }
  }
}

void SeedRippleCentre(KeyboardEffect& e) { SetPlaneBit(e, 1, 0); }
void SeedEdgeWave(KeyboardEffect& e) { SetPlaneBit(e, 9, 6); }

void StartKeyboardMode(KeyboardEffect& e, uint8_t mode) {
  ResetEffectState(e);
  switch (mode) {
    case 13: SeedEdgeWave(e); break;
    case 15: SetupGridPhases(e); break;
    case 16: SeedRippleCentre(e); break;
    case 20: break;  // the custom group starts from the device class
    case 22: SetupSpiralPhases(e); break;
    default: SetupRainbowPhases(e); break;
  }
}

void RestartKeyboardPhase(KeyboardEffect& e, uint8_t mode) {
  e.work.effectPhase = 0;
  if (mode == kRainMode) e.work.ledColorIndex.fill(0);
}

// ---- ripple planes ---------------------------------------------------------------

void LightRippleFront(KeyboardEffect& e) {
  for (size_t c = 0; c < kGridColumns; ++c) {
    const uint8_t bits = PlaneUnion(e, c);
    for (size_t r = 0; r < kGridRows; ++r) {
      if ((bits & (1u << r)) == 0) continue;
      const uint8_t key = KeyGrid[c][r];
      if (!IsLayoutKey(key)) continue;
      e.work.ledLevels[key] = 255;
      if (Multi(e)) e.work.ledColorIndex[key] = e.random.Below(192);
    }
  }
}

void AdvanceRipple(KeyboardEffect& e) {
  auto& [a, b, c, d] = e.modes.ripplePlanes;
  const auto oldA = a, oldB = b, oldC = c, oldD = d;
  constexpr size_t last = kGridColumns - 1;
  for (size_t i = 0; i < last; ++i) {
    a[i] = static_cast<uint8_t>((oldA[i] >> 1) | oldA[i + 1]);
    d[i] = static_cast<uint8_t>((oldD[i] << 1) | oldD[i + 1]);
  }
  a[last] = static_cast<uint8_t>(oldA[last] >> 1);
  d[last] = static_cast<uint8_t>(oldD[last] << 1);
  for (size_t i = 1; i <= last; ++i) {
    b[i] = static_cast<uint8_t>((oldB[i] >> 1) | oldB[i - 1]);
    c[i] = static_cast<uint8_t>((oldC[i] << 1) | oldC[i - 1]);
  }
  b[0] = static_cast<uint8_t>(oldB[0] >> 1);
  c[0] = static_cast<uint8_t>(oldC[0] << 1);
}

void SpreadRippleSideways(KeyboardEffect& e) {
  auto& [a, b, c, d] = e.modes.ripplePlanes;
  a.fill(0);
  c.fill(0);
  constexpr size_t last = kGridColumns - 1;
  for (size_t i = last; i > 0; --i) b[i] = b[i - 1];
  b[0] = 0;
  for (size_t i = 0; i < last; ++i) d[i] = d[i + 1];
  d[last] = 0;
}

// ---- key events --------------------------------------------------------------------

void DispatchKeyEvent(KeyboardEffect& e, uint8_t key, uint8_t event) {
  if (key >= kMaxLeds || (event != kKeyPress && event != kKeyRelease)) return;
  switch (e.mode) {
    case 7: OnKeyPressFlash(e, key, event); break;
    case 8:
    case 9: OnKeyPressRipple(e, key, event); break;
    case 25: OnKeyPressSpread(e, key, event); break;
    default: break;
  }
}

void OnKeyPressFlash(KeyboardEffect& e, uint8_t key, uint8_t event) {
  if (key >= kMaxLeds) return;
  e.modes.keyState[key] = event;
  e.work.ledLevels[key] = 255;
  e.work.ledColorIndex[key] = e.random.Below(192);
}

void OnKeyPressRipple(KeyboardEffect& e, uint8_t key, uint8_t event) {
  if (event != kKeyPress || !IsLayoutKey(key)) return;
  if (const auto cell = FindInGrid(key)) SetPlaneBit(e, cell->column, cell->row);
}

bool IsNeighbourLit(const KeyboardEffect& e, int column, int row, uint8_t key) {
  auto held = [&](int c, int r) {
    const auto other = CellKey(c, r);
    return other && *other != key && e.modes.keyPressed[*other] == 1;
  };
  if (held(column, row)) return true;
  return std::any_of(kNeighbours.begin(), kNeighbours.end(),
                     [&](const Neighbour& n) { return held(column + n.dc, row + n.dr); });
}

void OnKeyPressSpread(KeyboardEffect& e, uint8_t key, uint8_t event) {
  if (!IsLayoutKey(key)) return;
  const auto cell = FindInGrid(key);
  if (!cell) return;
  auto& levels = e.work.ledLevels;
  if (event == kKeyPress) {
    e.modes.keyState[key] = 1;
    e.modes.keyPressed[key] = 1;
    levels[key] = 255;
    for (const Neighbour& n : kNeighbours) {
      const auto other = CellKey(cell->column + n.dc, cell->row + n.dr);
      if (!other) continue;
      levels[*other] = static_cast<uint8_t>(std::min(levels[*other] + n.raise, 255));
      e.modes.keyState[*other] = 1;
    }
    return;
  }
  if (event != kKeyRelease) return;
  for (const Neighbour& n : kNeighbours) {
    const int c = cell->column + n.dc;
    const int r = cell->row + n.dr;
    const auto other = CellKey(c, r);
    if (!other || IsNeighbourLit(e, c, r, key)) continue;
    e.modes.keyState[*other] = 2;
    levels[*other] = static_cast<uint8_t>(std::max(levels[*other] - n.drop, 0));
  }
  if (!IsNeighbourLit(e, cell->column, cell->row, key)) e.modes.keyState[key] = 2;
  e.modes.keyPressed[key] = 0;
}

namespace {

constexpr std::array<bool, 256> BuildInKeyOrder() {
  std::array<bool, 256> in{};
  for (uint8_t key : KeyOrder) in[key] = key != kNoKey;
  return in;
}
constexpr std::array<bool, 256> kInKeyOrder = BuildInKeyOrder();

}  // namespace

uint8_t CheckKeyInOrder(uint8_t key) { return kInKeyOrder[key] ? key : kNoKey; }

// ---- generators ------------------------------------------------------------------------

void EffectColumnWave(KeyboardEffect& e) {
  const uint8_t limit = Multi(e) ? 192 : 96;
  e.work.effectPhase = StepPhase(Forward(e), limit, e.work.effectPhase, 1);
  const uint8_t start = static_cast<uint8_t>((e.work.effectPhase + 1) % limit);
  PaintColumnsWith(e, start, limit, 7, Multi(e) ? nullptr : WaveCurve.data());
}

void EffectColumnScroll(KeyboardEffect& e) {
  if (Multi(e)) {
    e.work.effectPhase = StepPhase(Forward(e), 192, e.work.effectPhase, 1);
    PaintColumnsWith(e, e.work.effectPhase, 192, 2, nullptr);
  } else {
    e.work.effectPhase = StepPhase(Forward(e), 128, e.work.effectPhase, 1);
    PaintColumnsWith(e, e.work.effectPhase, 128, 7, FlareCurve.data());
  }
}

void EffectSequenceWave(KeyboardEffect& e) {
  const uint8_t limit = Multi(e) ? 192 : 96;
  e.work.effectPhase = StepPhase(Forward(e), limit, e.work.effectPhase, 1);
  uint8_t i = e.work.effectPhase;
  for (uint8_t key : KeyOrder) {
    if (key == kNoKey) continue;
    if (Multi(e)) {
      Paint(e, key, ColorWheel[i], Bright(e));
    } else {
      Paint(e, key, Own(e), ScaleLevel(WaveCurve[i], Bright(e)));
    }
    i = static_cast<uint8_t>((i + 5) % limit);
  }
}

void StepKeyboardBreathing(KeyboardEffect& e) {
  uint8_t& phase = e.work.effectPhase;
  phase = static_cast<uint8_t>(phase + 1);
  if (phase >= BreathCurve.size()) phase = 0;
  const uint8_t level = ScaleLevel(BreathCurve[phase], Bright(e));
  for (size_t c = 0; c < kGridColumns; ++c) {
    const WheelColor color = Multi(e) ? ColorWheel[7 * c] : Own(e);
    ForGridKeysOfColumn(c, [&](uint8_t key) { Paint(e, key, color, level); });
  }
}

void StepKeyboardStaticColor(KeyboardEffect& e) {
  if (!Multi(e)) return FillFrame(e.frame, Own(e), Bright(e));
  for (size_t row = 0; row < DiagonalGrid.size(); ++row) {
    const uint8_t n = static_cast<uint8_t>(138 - 12 * row);
    ForDiagonalRow(row, [&](uint8_t key) {
      if (IsLayoutKey(CheckKeyInOrder(key))) Paint(e, key, ColorWheel[n], Bright(e));
    });
  }
}

void EffectReactiveFade(KeyboardEffect& e) {
  for (uint8_t key = 0; key < kLayoutKeys; ++key) {
    uint8_t& level = e.work.ledLevels[key];
    if (e.modes.keyState[key] == 1) level = static_cast<uint8_t>(std::min(level + 15, 255));
    if (e.modes.keyState[key] == 2) level = static_cast<uint8_t>(std::max(level - 5, 0));
    PaintByLevel(e, key);
  }
}

void EffectRippleLevels(KeyboardEffect& e) {
  LightRippleFront(e);
  AdvanceRipple(e);
  for (uint8_t key = 0; key < kLayoutKeys; ++key) {
    Decay(e, key, e.mode);
    e.work.ledColorIndex[key] = StepPhase(true, 192, e.work.ledColorIndex[key], 7);
    PaintByLevel(e, key);
  }
}

void EffectRippleBreath(KeyboardEffect& e) {
  LightRippleFront(e);
  SpreadRippleSideways(e);
  DecayAndPaintLayoutKeys(e);
}

void EffectRandomSparkle(KeyboardEffect& e) {
  for (int n = 0; n < 6; ++n) {
    const uint8_t key = SparkleKeys[SparklePicks[e.random.Below(SparklePicks.size())]];
    if (!IsLayoutKey(key)) continue;
    e.work.ledColorIndex[key] = e.random.Below(192);
    e.work.ledLevels[key] = 255;
  }
  for (uint8_t key = 0; key < kLayoutKeys; ++key) {
    Decay(e, key, 10);
    PaintByLevel(e, key);
  }
}

void EffectWheelPerKey(KeyboardEffect& e) {
  for (size_t key = 0; key < kMaxLeds; ++key) {
    uint8_t& index = e.work.ledColorIndex[key];
    index = static_cast<uint8_t>(index + 1);
    if (index >= 192) index = 0;
    if (key < kLayoutKeys) Paint(e, static_cast<uint8_t>(key), ColorWheel[index], Bright(e));
  }
}

void EffectRowWave(KeyboardEffect& e) {
  e.work.effectPhase = StepPhase(Forward(e), 192, e.work.effectPhase, 1);
  uint8_t i = static_cast<uint8_t>((e.work.effectPhase + 1) % 192);
  for (size_t r = 0; r < kGridRows; ++r) {
    for (size_t c = 0; c < kGridColumns; ++c) {
      const uint8_t key = KeyGrid[c][r];
      if (IsLayoutKey(key)) Paint(e, key, ColorWheel[i], Bright(e));
    }
    i = static_cast<uint8_t>((i + 24) % 192);
  }
}

void EffectEdgeWave(KeyboardEffect& e) {
  const uint8_t bits = PlaneUnion(e, 9);
  if (bits == 0x01) SetPlaneBit(e, 9, 0);
  else if (bits == 0x40) SetPlaneBit(e, 9, 6);
  if (e.modes.effectStage > 1) {
    e.modes.effectStage = 0;
    LightRippleFront(e);
    AdvanceRipple(e);
  }
  ++e.modes.effectStage;
  DecayAndPaintLayoutKeys(e);
}

void EffectCrossWave(KeyboardEffect& e) {
  uint8_t& stage = e.modes.effectStage;
  uint8_t& phase = e.work.effectPhase;
  auto light = [&](uint8_t key) {
    if (!IsLayoutKey(key)) return;
    e.work.ledLevels[key] = 255;
    if (Multi(e)) e.work.ledColorIndex[key] = e.random.Below(192);
  };
  if (stage > 4) stage = 0;
  switch (stage) {
    case 0:
      if (phase >= SweepRows.size()) phase = 0;
      for (uint8_t key : SweepRows[phase]) light(key);
      if (++phase > 19) {
        phase = 0;
        stage = 1;
      }
      break;
    case 1:
      if (phase <= 30) {
        for (uint8_t key : SweepPairs[phase % SweepPairs.size()]) light(key);
        ++phase;
      } else if (e.work.ledLevels[50] == 0) {
        stage = 2;
        phase = 0;
      }
      break;
    case 2:
      OnKeyPressRipple(e, 71, kKeyPress);
      stage = 3;
      break;
    case 3:
      LightRippleFront(e);
      AdvanceRipple(e);
      if (e.work.ledLevels[0] != 0) stage = 4;
      break;
    case 4:
      if (e.work.ledLevels[0] == 0) {
        stage = 0;
        phase = 0;
      }
      break;
  }
  DecayAndPaintLayoutKeys(e);
}

void EffectKeyBreath(KeyboardEffect& e) {
  const KeyPainter paint(e);
  for (uint8_t key : KeyOrder) {
    if (!IsLayoutKey(key)) continue;
    uint8_t& level = paint.levels[key];
    level = static_cast<uint8_t>(level + 2);
    if (level >= 192) {
      level = 0;
      paint.indexes[key] = e.random.Below(192);
    }
    paint.Paint(key, paint.Colour(key), FlareCurve[level]);
  }
}

void EffectBounce(KeyboardEffect& e) {
  if (PlaneUnion(e, 1) == 0x01) SetPlaneBit(e, 1, 0);
  if (PlaneUnion(e, 22) == 0x40) SetPlaneBit(e, 22, 6);
  LightRippleFront(e);
  AdvanceRipple(e);
  for (uint8_t key : KeyOrder) {
    if (!IsLayoutKey(key)) continue;
    Decay(e, key, e.mode);
    PaintByLevel(e, key);
  }
}

void EffectPresetColours(KeyboardEffect& e) {
  e.work.effectPhase = 0;
  uint8_t entry = 174;
  switch (e.info.ZZCCLedMode) {
    case 1: entry = 25; break;
    case 2: entry = 70; break;
    case 3: entry = 95; break;
    default: break;
  }
  FillFrame(e.frame, ColorWheel[entry], Bright(e));
}

void EffectDiagonalWave(KeyboardEffect& e) {
  uint8_t a = StepPhase(Forward(e), 192, e.work.effectPhase, 1);
  e.work.effectPhase = a;
  for (size_t row = 0; row < DiagonalGrid.size(); ++row) {
    a = static_cast<uint8_t>((a + 7) % 192);
    ForDiagonalRow(row, [&](uint8_t key) {
      if (CheckKeyInOrder(key) < kNoKey) Paint(e, key, ColorWheel[a], Bright(e));
    });
  }
}

void EffectKeyChase(KeyboardEffect& e) {
  uint8_t& phase = e.work.effectPhase;
  auto light = [&](uint8_t position) {
    const uint8_t key = ChaseOrder[position];
    if (key < kMaxLeds) e.work.ledLevels[key] = 254;
  };
  if (Forward(e)) {
    if (phase >= ChaseOrder.size()) {
      phase = 0;
    } else {
      light(phase);
      phase = static_cast<uint8_t>(phase + 1);
    }
  } else if (phase == 0 || phase > ChaseOrder.size()) {
    phase = static_cast<uint8_t>(ChaseOrder.size());
  } else {
    phase = static_cast<uint8_t>(phase - 1);
    light(phase);
  }
  for (uint8_t key : KeyOrder) {
    if (key == kNoKey) continue;
    Decay(e, key, 21);
    PaintByLevel(e, key);
  }
}

void EffectRandomBreath(KeyboardEffect& e) {
  for (uint8_t key : KeyOrder) {
    if (key == kNoKey) continue;
    uint8_t& phase = e.modes.keyPhase[key];
    phase = static_cast<uint8_t>(phase + 1);
    if (phase >= 192) {
      phase = 0;
      e.work.ledColorIndex[key] = e.random.Below(192);
    }
    Paint(e, key, KeyColour(e, key), ScaleLevel(FlareCurve[phase], Bright(e)));
  }
}

void EffectRain(KeyboardEffect& e) {
  e.work.effectPhase = StepPhase(Forward(e), RainPath.size(), e.work.effectPhase, 1);
  for (uint8_t key : RainPath[e.work.effectPhase]) {
    if (key >= kMaxLeds) continue;
    e.work.ledLevels[key] = 255;
    e.work.ledColorIndex[key] = 0;
  }
  for (size_t k = 0; k < kMaxLeds; ++k) {
    const uint8_t key = static_cast<uint8_t>(k);
    uint8_t& level = e.work.ledLevels[key];
    uint8_t& index = e.work.ledColorIndex[key];
    if (level != 0) level = static_cast<uint8_t>(std::max(level - 5, 0));
    if (index != 255) index = static_cast<uint8_t>(std::min(index + 3, 255));
    if (Multi(e)) {
      Paint(e, key, ColorWheel[index], Bright(e));
    } else {
      Paint(e, key, Own(e), ScaleLevel(level, Bright(e)));
    }
  }
}

void EffectHostColour(KeyboardEffect& e) {
  const auto& host = e.modes.hostColor;
  FillFrame(e.frame,
            {static_cast<uint8_t>(host[0]), static_cast<uint8_t>(host[1]),
             static_cast<uint8_t>(host[2])},
            Bright(e));
}

// ---- the mode table ----------------------------------------------------------------------

namespace {

using KeyboardGenerator = void (*)(KeyboardEffect&);

// Mode -> the keyboard's own generator; null where the engine's shared
// generators, the custom group or the effect list play the mode.
constexpr std::array<KeyboardGenerator, 31> kKeyboardGenerators = {
    nullptr,                  // 0 effect list
    EffectColumnWave,         // 1
    EffectColumnScroll,       // 2
    EffectSequenceWave,       // 3
    nullptr,                  // 4 colour wheel
    StepKeyboardBreathing,    // 5
    StepKeyboardStaticColor,  // 6
    EffectReactiveFade,       // 7
    EffectRippleLevels,       // 8
    EffectRippleBreath,       // 9
    EffectRandomSparkle,      // 10
    EffectWheelPerKey,        // 11
    EffectRowWave,            // 12
    EffectEdgeWave,           // 13
    EffectCrossWave,          // 14
    EffectKeyBreath,          // 15
    EffectBounce,             // 16
    EffectPresetColours,      // 17
    EffectDiagonalWave,       // 18
    nullptr,                  // 19 effect list
    nullptr,                  // 20 custom group
    EffectKeyChase,           // 21
    EffectRandomBreath,       // 22
    nullptr,                  // 23 blink
    EffectRain,               // 24
    EffectReactiveFade,       // 25
    nullptr,                  // 26 four-colour breathing
    nullptr,                  // 27 four-colour blink
    nullptr,                  // 28 off
    EffectMusic,              // 29
    EffectHostColour,         // 30
};

}  // namespace

bool RunKeyboardMode(KeyboardEffect& e, uint8_t mode) {
  if (mode >= kKeyboardGenerators.size() || kKeyboardGenerators[mode] == nullptr) return false;
  e.mode = mode;
  kKeyboardGenerators[mode](e);
  return true;
}

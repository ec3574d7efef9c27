#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Constant tables of the light engine. Speeds and brightness indexes run 0..4;
// each tick table keeps one column per speed.

struct WheelColor {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
};

inline constexpr size_t kSpeedCount = 5;
inline constexpr uint8_t kMaxSpeed = 4;
inline constexpr uint8_t kMaxBrightnessIndex = 4;
// Frames and per-key state never reach past this many LEDs.
inline constexpr size_t kMaxLeds = 170;
inline constexpr size_t kBarCells = 23;

namespace light_tables_detail {

inline constexpr std::array<uint8_t, 32> kRise = {1,   3,   5,   7,   10,  14,  18,  22,
                                                  26,  32,  38,  44,  50,  57,  65,  73,
                                                  81,  89,  99,  109, 119, 129, 140, 152,
                                                  164, 176, 188, 200, 213, 227, 241, 255};
inline constexpr std::array<uint8_t, 32> kFall = {248, 234, 220, 206, 194, 182, 170, 158,
                                                  146, 134, 124, 114, 104, 94,  85,  77,
                                                  69,  61,  53,  47,  41,  35,  29,  24,
                                                  20,  16,  12,  8,   6,   4,   2,   0};

// Six segments of 32 walk red, yellow, green, cyan, blue, magenta and back to
// red; entries 192..255 repeat 0..63 so any byte indexes a colour.
constexpr std::array<WheelColor, 256> BuildColorWheel() {
  std::array<WheelColor, 256> wheel{};
  for (size_t k = 0; k < 32; ++k) {
    const uint8_t r = kRise[k];
    const uint8_t f = kFall[k];
    wheel[k] = {255, r, 0};
    wheel[32 + k] = {f, 255, 0};
    wheel[64 + k] = {0, 255, r};
    wheel[96 + k] = {0, f, 255};
    wheel[128 + k] = {r, 0, 255};
    wheel[160 + k] = {255, 0, f};
  }
  for (size_t k = 0; k < 64; ++k) wheel[192 + k] = wheel[k];
  return wheel;
}

inline constexpr std::array<uint8_t, 64> kBreathRise = {
    0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  12,  14,  16,  18,  20,
    22,  24,  27,  30,  33,  36,  39,  42,  45,  49,  53,  57,  61,  65,  69,  73,
    77,  81,  85,  89,  94,  99,  104, 109, 114, 119, 124, 129, 134, 140, 146, 152,
    158, 164, 170, 176, 182, 188, 194, 200, 206, 213, 220, 227, 234, 241, 248, 255};

inline constexpr std::array<uint8_t, 48> kWaveRise = {
    22,  24,  27,  30,  33,  36,  39,  42,  45,  49,  53,  57,  61,  65,  69,  73,
    77,  81,  85,  89,  94,  99,  104, 109, 114, 119, 124, 129, 134, 140, 146, 152,
    158, 164, 170, 176, 182, 188, 194, 200, 206, 213, 220, 227, 234, 241, 248, 255};

template <size_t N>
constexpr std::array<uint8_t, 2 * N> Mirrored(const std::array<uint8_t, N>& rise) {
  std::array<uint8_t, 2 * N> curve{};
  for (size_t i = 0; i < N; ++i) {
    curve[i] = rise[i];
    curve[2 * N - 1 - i] = rise[i];
  }
  return curve;
}

inline constexpr std::array<uint8_t, 88> kFlareHead = {
    0,   4,   8,   14,  22,  33,  45,  61,  77,  84,  100, 110, 120, 130, 140, 150, 158, 166,
    175, 182, 191, 204, 220, 234, 255, 248, 241, 234, 227, 220, 213, 206, 200, 194, 188, 182,
    176, 170, 164, 158, 152, 146, 140, 134, 129, 124, 119, 114, 109, 104, 99,  94,  89,  85,
    81,  77,  73,  69,  65,  61,  57,  53,  49,  45,  42,  39,  36,  33,  30,  27,  24,  22,
    20,  18,  16,  14,  12,  10,  9,   8,   7,   6,   5,   4,   3,   2,   2,   1};

constexpr std::array<uint8_t, 192> BuildFlareCurve() {
  std::array<uint8_t, 192> curve{};
  for (size_t i = 0; i < kFlareHead.size(); ++i) curve[i] = kFlareHead[i];
  return curve;
}

using TickRow = std::array<uint8_t, kSpeedCount>;

template <size_t Rows>
constexpr std::array<TickRow, Rows> UniformRows(TickRow row) {
  std::array<TickRow, Rows> rows{};
  for (TickRow& r : rows) r = row;
  return rows;
}

constexpr std::array<TickRow, 15> BuildMouseModeTicks() {
  auto rows = UniformRows<15>({8, 6, 4, 2, 1});
  rows[5] = {16, 12, 8, 4, 2};
  return rows;
}

constexpr std::array<TickRow, 31> BuildKeyboardModeTicks() {
  auto rows = UniformRows<31>({8, 5, 3, 1, 0});
  rows[2] = {12, 8, 5, 0, 0};
  for (size_t row = 16; row <= 19; ++row) rows[row] = {3, 3, 3, 3, 3};
  return rows;
}

}  // namespace light_tables_detail

using TickRow = light_tables_detail::TickRow;

inline constexpr std::array<WheelColor, 256> ColorWheel = light_tables_detail::BuildColorWheel();

inline constexpr std::array<WheelColor, 4> FourColors = {
    {{0, 255, 180}, {0, 255, 0}, {255, 255, 255}, {255, 0, 0}}};

inline constexpr std::array<uint8_t, 128> BreathCurve =
    light_tables_detail::Mirrored(light_tables_detail::kBreathRise);
inline constexpr std::array<uint8_t, 96> WaveCurve =
    light_tables_detail::Mirrored(light_tables_detail::kWaveRise);
inline constexpr std::array<uint8_t, 192> FlareCurve = light_tables_detail::BuildFlareCurve();

inline constexpr std::array<uint8_t, 5> BrightnessLevels = {0, 80, 135, 195, 255};

// Counted ticks after which a mode's generator runs again, by mode row and speed.
inline constexpr std::array<TickRow, 15> PadHeadsetModeTicks =
    light_tables_detail::UniformRows<15>({8, 6, 4, 2, 1});
inline constexpr std::array<TickRow, 15> MouseModeTicks = light_tables_detail::BuildMouseModeTicks();
inline constexpr std::array<TickRow, 31> KeyboardModeTicks =
    light_tables_detail::BuildKeyboardModeTicks();
inline constexpr std::array<TickRow, 15> KeyEffectTicks =
    light_tables_detail::UniformRows<15>({8, 6, 4, 2, 1});

// Blinks toggle every PadHeadsetModeTicks[0][speed] of these.
inline constexpr uint32_t kBlinkUnitMs = 200;

static_assert(ColorWheel[174].red == 255 && ColorWheel[174].green == 0 &&
              ColorWheel[174].blue == 85);
static_assert(BreathCurve[63] == 255 && BreathCurve[64] == 255 && BreathCurve[127] == 0);
static_assert(WaveCurve[0] == 22 && WaveCurve[47] == 255 && WaveCurve[95] == 22);
static_assert(FlareCurve[24] == 255 && FlareCurve[87] == 1 && FlareCurve[88] == 0);

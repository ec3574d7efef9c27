#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Layout tables of the keyboard's light modes. Entries are key indexes; 170
// and 255 mark cells without a key and are never used as indexes.

inline constexpr uint8_t kNoKey = 170;
inline constexpr uint8_t kNoCell = 255;
inline constexpr size_t kGridColumns = 23;
inline constexpr size_t kGridRows = 6;
// Keys of the page that the layout tables name.
inline constexpr size_t kLayoutKeys = 126;

template <size_t Columns, size_t Rows>
using KeyColumns = std::array<std::array<uint8_t, Rows>, Columns>;

namespace keyboard_tables_detail {

// A table of N keys: the listed keys, then `fill` up to N.
template <size_t N, size_t Listed>
constexpr std::array<uint8_t, N> Padded(const std::array<uint8_t, Listed>& listed, uint8_t fill) {
  static_assert(Listed <= N);
  std::array<uint8_t, N> table{};
  for (size_t i = 0; i < N; ++i) table[i] = i < Listed ? listed[i] : fill;
  return table;
}

// Appends the keys from..to (either way round, both included).
template <size_t N>
constexpr size_t AppendRun(std::array<uint8_t, N>& table, size_t at, int from, int to) {
  const int step = from <= to ? 1 : -1;
  for (int key = from;; key += step) {
    table[at++] = static_cast<uint8_t>(key);
    if (key == to) break;
  }
  return at;
}

template <size_t N, size_t M>
constexpr size_t AppendKeys(std::array<uint8_t, N>& table, size_t at, const std::array<uint8_t, M>& keys) {
  for (uint8_t key : keys) table[at++] = key;
  return at;
}

constexpr std::array<uint8_t, 170> BuildChaseOrder() {
  std::array<uint8_t, 170> t{};
  size_t at = AppendRun(t, 0, 0, 15);
  at = AppendKeys(t, at, std::array<uint8_t, 4>{17, 18, 19, 20});
  at = AppendRun(t, at, 41, 21);
  at = AppendRun(t, at, 42, 61);
  at = AppendKeys(t, at, std::array<uint8_t, 6>{119, 78, 77, 76, 75, 170});
  at = AppendRun(t, at, 74, 63);
  at = AppendKeys(t, at, std::array<uint8_t, 2>{84, 170});
  at = AppendRun(t, at, 85, 99);
  at = AppendRun(t, at, 118, 105);
  if (at != 110) throw "ChaseOrder runs must fill entries 0..109";
  while (at < 126) t[at++] = kNoKey;
  while (at < 170) t[at++] = 0;
  return t;
}

constexpr std::array<uint8_t, 126> BuildSparkleKeys() {
  std::array<uint8_t, 126> t{};
  size_t at = AppendRun(t, 0, 15, 0);
  at = AppendKeys(t, at, std::array<uint8_t, 10>{21, 42, 63, 84, 105, 106, 107, 108, 109, 125});
  at = AppendRun(t, at, 110, 119);
  at = AppendRun(t, at, 41, 22);
  at = AppendKeys(t, at, std::array<uint8_t, 3>{43, 64, 102});
  at = AppendRun(t, at, 85, 99);
  at = AppendKeys(t, at, std::array<uint8_t, 1>{78});
  at = AppendRun(t, at, 61, 44);
  at = AppendRun(t, at, 65, 74);
  at = AppendKeys(t, at, std::array<uint8_t, 4>{62, 75, 76, 77});
  if (at != 107) throw "SparkleKeys runs must fill entries 0..106";
  while (at < 126) t[at++] = kNoKey;
  return t;
}

inline constexpr std::array<uint8_t, 107> kKeyOrderListed = {
    58, 37, 56, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0,
    21, 42, 63, 84, 105, 106, 107, 82, 80, 108, 79, 83, 81, 109, 110, 112,
    113, 114, 115, 116, 117, 118, 103, 119, 41, 40, 39, 38, 34, 101, 33, 32,
    31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 43, 64, 102, 85, 86, 87,
    88, 89, 90, 91, 92, 93, 94, 100, 95, 96, 97, 98, 99, 78, 61, 60,
    59, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46, 45, 44, 65, 66, 67,
    68, 69, 70, 71, 72, 73, 74, 62, 75, 76, 77};

}  // namespace keyboard_tables_detail

// KeyGrid[column][row]: the key in each cell of the 23 x 6 grid, row 0 on top.
inline constexpr KeyColumns<23, 6> KeyGrid = {{
    {255, 255, 255, 255, 255, 255},
    {0, 21, 42, 63, 84, 105},
    {255, 22, 42, 63, 102, 106},
    {1, 23, 43, 64, 85, 107},
    {2, 24, 44, 65, 86, 82},
    {3, 25, 45, 66, 87, 255},
    {4, 26, 46, 67, 88, 80},
    {255, 27, 47, 68, 89, 108},
    {5, 28, 48, 69, 90, 79},
    {6, 29, 49, 70, 91, 83},
    {7, 30, 50, 71, 92, 81},
    {8, 31, 51, 72, 93, 109},
    {9, 32, 52, 73, 94, 110},
    {10, 33, 53, 74, 100, 112},
    {11, 101, 54, 62, 95, 113},
    {12, 34, 55, 75, 96, 114},
    {255, 255, 255, 255, 255, 115},
    {56, 38, 59, 76, 97, 255},
    {37, 39, 60, 77, 98, 116},
    {58, 40, 61, 78, 99, 117},
    {255, 41, 119, 255, 103, 118},
    {255, 255, 255, 255, 255, 255},
    {255, 255, 255, 255, 255, 255},
}};

// DiagonalGrid[row][cell]: keys along the keyboard's diagonals.
inline constexpr std::array<std::array<uint8_t, 12>, 12> DiagonalGrid = {{
    {51, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255},
    {30, 50, 71, 72, 52, 31, 255, 255, 255, 255, 255, 255},
    {8, 7, 29, 49, 70, 91, 92, 93, 73, 53, 32, 101},
    {6, 28, 48, 69, 90, 109, 94, 74, 54, 33, 9, 62},
    {5, 27, 47, 68, 89, 110, 100, 62, 101, 10, 11, 255},
    {4, 26, 46, 67, 88, 108, 112, 95, 75, 55, 34, 12},
    {3, 25, 45, 66, 87, 82, 81, 113, 96, 76, 59, 38},
    {2, 24, 44, 65, 86, 114, 97, 77, 60, 39, 56, 255},
    {1, 23, 43, 64, 85, 107, 115, 98, 78, 61, 40, 37},
    {22, 42, 63, 84, 106, 116, 99, 119, 41, 58, 102, 255},
    {0, 21, 105, 80, 79, 83, 117, 118, 103, 255, 255, 255},
    {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255},
}};

// The keys in sweep order; the tail is empty.
inline constexpr std::array<uint8_t, 126> KeyOrder =
    keyboard_tables_detail::Padded<126>(keyboard_tables_detail::kKeyOrderListed, kNoKey);

// The order of the key chase; positions 126..169 all name key 0.
inline constexpr std::array<uint8_t, 170> ChaseOrder = keyboard_tables_detail::BuildChaseOrder();

// SpiralGrid[column][row]: start cells of the spiral breathing, 23 x 7.
inline constexpr KeyColumns<23, 7> SpiralGrid = {{
    {255, 255, 255, 255, 255, 255, 105},
    {255, 255, 21, 42, 63, 84, 106},
    {255, 0, 22, 43, 64, 85, 107},
    {255, 1, 23, 44, 65, 86, 255},
    {255, 2, 24, 45, 66, 87, 255},
    {255, 3, 25, 46, 67, 88, 255},
    {255, 4, 26, 47, 68, 89, 108},
    {255, 255, 27, 48, 69, 90, 255},
    {255, 5, 28, 49, 70, 91, 255},
    {255, 6, 29, 50, 71, 92, 109},
    {255, 7, 30, 51, 72, 93, 109},
    {255, 8, 31, 52, 73, 94, 110},
    {255, 9, 32, 53, 74, 255, 111},
    {255, 10, 33, 54, 75, 255, 255},
    {255, 11, 34, 55, 255, 95, 112},
    {255, 12, 34, 55, 255, 95, 112},
    {255, 13, 35, 56, 255, 255, 113},
    {255, 14, 36, 57, 255, 96, 114},
    {255, 15, 37, 58, 255, 255, 115},
    {255, 17, 38, 59, 76, 97, 116},
    {125, 18, 39, 60, 77, 98, 116},
    {255, 19, 40, 61, 78, 99, 117},
    {255, 20, 41, 255, 119, 118, 255},
}};

// GridStartPhases[column][row]: the start level of each KeyGrid cell's breath.
inline constexpr KeyColumns<23, 6> GridStartPhases = {{
    {72, 52, 32, 12, 182, 162},
    {72, 52, 32, 12, 182, 162},
    {120, 100, 80, 60, 40, 20},
    {92, 82, 72, 62, 52, 42},
    {160, 140, 120, 100, 80, 60},
    {80, 70, 60, 50, 20, 10},
    {90, 30, 0, 160, 130, 100},
    {50, 30, 10, 180, 160, 140},
    {32, 22, 12, 2, 182, 172},
    {120, 100, 80, 60, 40, 20},
    {20, 5, 185, 170, 155, 140},
    {60, 35, 15, 180, 155, 130},
    {120, 110, 100, 90, 80, 70},
    {192, 162, 132, 102, 72, 32},
    {80, 70, 60, 50, 20, 10},
    {100, 95, 90, 85, 80, 75},
    {90, 80, 70, 60, 50, 40},
    {140, 110, 80, 50, 20, 180},
    {70, 55, 40, 25, 10, 190},
    {120, 100, 80, 60, 40, 20},
    {92, 82, 72, 62, 52, 42},
    {60, 50, 40, 30, 20, 10},
    {192, 162, 132, 102, 72, 32},
}};

// Positions in SparkleKeys picked at random by the sparkle mode.
inline constexpr std::array<uint8_t, 112> SparklePicks = {
    88, 24, 101, 57, 16, 69, 35, 34, 36, 51, 78, 18, 12, 66, 97, 9,
    33, 41, 55, 52, 48, 95, 77, 70, 104, 10, 23, 39, 3, 102, 17, 65,
    22, 105, 31, 4, 85, 76, 15, 60, 54, 21, 106, 83, 94, 6, 61, 49,
    20, 5, 14, 107, 68, 98, 71, 27, 81, 1, 0, 87, 46, 75, 37, 73,
    32, 79, 8, 29, 72, 56, 44, 99, 13, 47, 42, 93, 108, 91, 80, 86,
    89, 43, 28, 58, 59, 109, 38, 53, 2, 62, 64, 90, 96, 74, 110, 92,
    40, 25, 26, 7, 30, 50, 84, 45, 67, 19, 103, 100, 82, 11, 63, 0};

inline constexpr std::array<uint8_t, 126> SparkleKeys = keyboard_tables_detail::BuildSparkleKeys();

// RainPath[step]: the twelve keys a rain drop lights at each step.
inline constexpr std::array<std::array<uint8_t, 12>, 52> RainPath = {{
    {170, 25, 26, 50, 51, 170, 170, 170, 170, 170, 170, 170},
    {0, 26, 27, 50, 51, 170, 170, 170, 170, 170, 170, 170},
    {170, 27, 28, 170, 50, 51, 170, 170, 170, 170, 170, 170},
    {1, 27, 50, 51, 170, 170, 170, 170, 170, 170, 170, 170},
    {2, 27, 50, 51, 170, 170, 170, 170, 170, 170, 170, 170},
    {3, 28, 51, 170, 170, 170, 170, 170, 170, 170, 170, 170},
    {4, 29, 51, 170, 170, 170, 170, 170, 170, 170, 170, 170},
    {170, 29, 51, 170, 170, 170, 170, 170, 170, 170, 170, 170},
    {5, 29, 51, 170, 170, 170, 170, 170, 170, 170, 170, 170},
    {6, 30, 51, 170, 170, 170, 170, 170, 170, 170, 170, 170},
    {7, 30, 51, 170, 170, 170, 170, 170, 170, 170, 170, 170},
    {8, 51, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170},
    {31, 52, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170},
    {9, 32, 52, 170, 170, 170, 170, 170, 170, 170, 170, 170},
    {10, 32, 52, 170, 170, 170, 170, 170, 170, 170, 170, 170},
    {11, 33, 52, 170, 170, 170, 170, 170, 170, 170, 170, 170},
    {12, 34, 53, 52, 170, 170, 170, 170, 170, 170, 170, 170},
    {13, 34, 53, 52, 170, 170, 170, 170, 170, 170, 170, 170},
    {14, 34, 53, 52, 170, 170, 170, 170, 170, 170, 170, 170},
    {15, 35, 52, 170, 170, 170, 170, 170, 170, 170, 170, 170},
    {170, 36, 52, 170, 170, 170, 170, 170, 170, 170, 170, 170},
    {170, 37, 52, 170, 170, 170, 170, 170, 170, 170, 170, 170},
    {170, 38, 52, 170, 170, 170, 170, 170, 170, 170, 170, 170},
    {170, 39, 52, 170, 170, 170, 170, 170, 170, 170, 170, 170},
    {41, 40, 38, 52, 54, 53, 55, 39, 170, 170, 170, 170},
    {119, 61, 60, 59, 58, 57, 56, 62, 54, 53, 52, 170},
    {52, 53, 76, 78, 77, 54, 55, 170, 170, 170, 170, 170},
    {73, 74, 75, 97, 98, 99, 118, 170, 170, 170, 170, 170},
    {73, 74, 96, 117, 116, 170, 170, 170, 170, 170, 170, 170},
    {73, 95, 96, 75, 116, 117, 170, 170, 170, 170, 170, 170},
    {73, 74, 95, 115, 116, 170, 170, 170, 170, 170, 170, 170},
    {73, 95, 115, 114, 170, 170, 170, 170, 170, 170, 170, 170},
    {73, 95, 114, 113, 170, 170, 170, 170, 170, 170, 170, 170},
    {73, 95, 113, 170, 170, 170, 170, 170, 170, 170, 170, 170},
    {73, 95, 112, 170, 170, 170, 170, 170, 170, 170, 170, 170},
    {73, 94, 111, 170, 170, 170, 170, 170, 170, 170, 170, 170},
    {73, 94, 125, 110, 170, 170, 170, 170, 170, 170, 170, 170},
    {73, 93, 109, 170, 170, 170, 170, 170, 170, 170, 170, 170},
    {72, 92, 108, 170, 170, 170, 170, 170, 170, 170, 170, 170},
    {72, 92, 108, 170, 170, 170, 170, 170, 170, 170, 170, 170},
    {108, 91, 72, 170, 170, 170, 170, 170, 170, 170, 170, 170},
    {108, 90, 91, 72, 170, 170, 170, 170, 170, 170, 170, 170},
    {108, 90, 71, 72, 170, 170, 170, 170, 170, 170, 170, 170},
    {108, 89, 90, 71, 72, 170, 170, 170, 170, 170, 170, 170},
    {107, 88, 89, 71, 72, 170, 170, 170, 170, 170, 170, 170},
    {106, 107, 87, 88, 89, 70, 71, 72, 170, 170, 170, 170},
    {170, 105, 106, 87, 88, 70, 72, 170, 170, 170, 170, 170},
    {124, 105, 86, 87, 88, 70, 71, 72, 170, 170, 170, 170},
    {123, 84, 85, 69, 70, 71, 72, 86, 102, 170, 170, 170},
    {122, 63, 64, 65, 68, 170, 170, 66, 67, 50, 51, 170},
    {121, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 170},
    {51, 21, 22, 23, 24, 48, 49, 50, 120, 170, 170, 170},
}};

// SweepRows[step]: the keys of the cross wave's opening sweep.
inline constexpr std::array<std::array<uint8_t, 6>, 20> SweepRows = {{
    {0, 118, 255, 255, 255, 255},
    {255, 117, 255, 255, 255, 255},
    {1, 116, 255, 255, 255, 255},
    {2, 115, 21, 118, 255, 255},
    {3, 114, 22, 99, 255, 255},
    {4, 113, 23, 98, 255, 255},
    {5, 112, 24, 97, 42, 119},
    {6, 110, 25, 96, 43, 78},
    {7, 109, 26, 95, 44, 77},
    {8, 27, 94, 45, 76, 28},
    {93, 46, 75, 29, 92, 47},
    {74, 30, 91, 48, 73, 31},
    {90, 49, 72, 51, 70, 71},
    {50, 28, 92, 29, 91, 30},
    {90, 31, 69, 52, 48, 72},
    {28, 92, 29, 91, 31, 90},
    {30, 69, 52, 48, 72, 49},
    {71, 50, 70, 51, 49, 71},
    {50, 70, 52, 255, 255, 255},
    {255, 255, 255, 255, 255, 255},
}};

// SweepPairs[step]: the key pairs of the cross wave's second stage.
inline constexpr std::array<std::array<uint8_t, 2>, 16> SweepPairs = {{
    {28, 92},
    {29, 91},
    {30, 90},
    {31, 69},
    {52, 48},
    {72, 28},
    {92, 29},
    {91, 31},
    {90, 30},
    {69, 52},
    {48, 72},
    {49, 71},
    {50, 70},
    {51, 49},
    {71, 50},
    {70, 52},
}};

static_assert(KeyGrid[1][0] == 0 && KeyGrid[16][5] == 115 && KeyGrid[20][2] == 119);
static_assert(KeyOrder[0] == 58 && KeyOrder[106] == 77 && KeyOrder[107] == kNoKey);
static_assert(ChaseOrder[20] == 41 && ChaseOrder[66] == kNoKey && ChaseOrder[109] == 105 &&
              ChaseOrder[125] == kNoKey && ChaseOrder[169] == 0);
static_assert(SparkleKeys[0] == 15 && SparkleKeys[36] == 41 && SparkleKeys[106] == 77);
static_assert(SpiralGrid[20][0] == 125 && SpiralGrid[0][6] == 105);
static_assert(RainPath[51][8] == 120 && RainPath[51][9] == kNoKey);
static_assert(SweepRows[19][0] == kNoCell && SweepPairs[15][1] == 52);

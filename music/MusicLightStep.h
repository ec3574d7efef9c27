#pragma once

#include <array>
#include <cstdint>

#include "music/SpectrumStep.h"

inline constexpr int kKeyboardMusicBands = 25;
inline constexpr int kMouseMusicBands = 10;
// Every band takes four bins of five: the fifth is left out.
inline constexpr int kBinsPerBand = 5;
inline constexpr int kBinsUsedPerBand = 4;
// A pass sends its levels when its frame counter stands above this.
inline constexpr int kFramesPerSend = 2;

// The arithmetic of music lighting: how much each bin changed since the frame
// before, condensed into 25 band levels for keyboards and 10 for mice that
// decay frame by frame, and which frames hand them on. The main window drives
// it: one BeginFrame per frame, then one pass per connected keyboard or mouse
// entry.
class MusicLightStep {
 public:
  // Counts the frame and takes its changes against the previous frame, which
  // it then replaces; values outside 0 to 8192 (frames from other programs)
  // are clamped first. Clears the level buffer. The first frame, and a frame
  // more than kSilenceGapMs after the one before, follow a silence: they
  // start from StartFromSilence, so the last sound's spectrum does not show
  // as change.
  void BeginFrame(const int32_t* frame, uint64_t nowMs);
  // Where a stream of silent frames would have left the step: a zero
  // previous frame and levels decayed to 0; the next frame sends its levels.
  void StartFromSilence();
  // A keyboard entry's pass: the 25 kept levels step and are copied to the
  // buffer's entries 0 to 24. True when this pass is to send them (and the
  // keyboard counter starts again).
  bool KeyboardPass();
  // The same for a mouse entry: 10 levels to entries 0 to 9.
  bool MousePass();

  // The level buffer of the frame (500 ints).
  const int* Levels() const { return buffer_.data(); }
  const std::array<int32_t, kSpectrumBins>& Previous() const { return previous_; }
  const std::array<int, kKeyboardMusicBands>& KeyboardLevels() const { return keyboard_; }
  const std::array<int, kMouseMusicBands>& MouseLevels() const { return mouse_; }

  // The band rule: level = (level + the four values) / 4, unsigned.
  static void AverageSpectrumBand(const int* values, int& level);

 private:
  template <size_t Bands>
  void Pass(std::array<int, Bands>& levels);

  std::array<int32_t, kSpectrumBins> previous_{};
  std::array<int, kSpectrumBins> change_{};
  std::array<int, kSpectrumBins> buffer_{};
  std::array<int, kKeyboardMusicBands> keyboard_{};
  std::array<int, kMouseMusicBands> mouse_{};
  int keyboardFrames_ = 0;
  int mouseFrames_ = 0;
  bool framed_ = false;
  uint64_t lastFrameMs_ = 0;
};

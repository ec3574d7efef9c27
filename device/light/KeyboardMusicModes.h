#pragma once

#include <cstdint>
#include <span>

#include "device/light/KeyboardLightModes.h"

// The keyboard's music mode: sub-modes 0..6 of the music settings, each
// drawing one frame from the level set taken at its start (used once).

// Bar height of a level: 2000 is full scale (height 0), silence 600.
int64_t MusicHeight(int level);
// The same with a bar above full scale counted as height 500.
int64_t MusicHeightCapped(int level);
// How loud a level set is, 0 (silence) .. 25 (full scale and above).
int MusicLoudness(std::span<const int, kMusicLevelCount> levels);

void EffectMusic(KeyboardEffect& e);
void EffectMusicSpectrum0(KeyboardEffect& e);
void EffectMusicSpectrum1(KeyboardEffect& e);
void EffectMusicKeys(KeyboardEffect& e);
void EffectMusicSpectrum3(KeyboardEffect& e);
void EffectMusicSpectrum4(KeyboardEffect& e);
void EffectMusicSpectrum5(KeyboardEffect& e);
void EffectMusicSpectrum6(KeyboardEffect& e);

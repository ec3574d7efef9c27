#pragma once

#include <cstdint>

// One fading step of a work level: the step shrinks as the level falls, by a
// ladder chosen by the variant (0; 29 the music ladder; any other value the
// common one). A level never goes below 0.
uint8_t DecayLevel(uint8_t level, uint8_t variant);

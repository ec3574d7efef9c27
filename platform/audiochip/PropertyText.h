#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform::audiochip {

// What a property read leaves in the caller's zeroed value buffer: decimal
// text, NUL-terminated, cut to the buffer. Numbers are written without the C
// locale, which Qt sets from the user's (a comma locale would write "0,57").
void PutText(uint8_t* value, std::string_view text);
void PutNumber(uint8_t* value, float number);
void PutInteger(uint8_t* value, long number);

// The integer a property read gave as text: the whole text, one decimal
// number (not parsed in the C locale); none otherwise.
std::optional<int32_t> ParsePropertyInteger(std::string_view text);

// The 32-bit value a property write carries at the start of its buffer.
float TakeFloat(const uint8_t* value);
int32_t TakeInteger(const uint8_t* value);

}  // namespace platform::audiochip

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dui/CDuiString.h"

// Conversions between the program's text (CDuiString, UTF-8) and the byte
// strings JSON documents carry. The system code page is UTF-8, so every
// conversion validates: invalid bytes become U+FFFD. A null input gives empty.

// The bytes up to the first zero byte.
DuiLib::CDuiString Utf8ToDuiString(const std::string& bytes);
DuiLib::CDuiString Utf8ToCString(const char* bytes);
std::string WideToUtf8(const char* text);
std::string WideToUtf8(const DuiLib::CDuiString& text);
std::string WideToAnsi(const char* text);
std::string CStringToOem(const DuiLib::CDuiString& text);

// Eight upper-case hexadecimal digits, leading zeros kept (255: 000000FF).
std::string FormatHex8(uint32_t value);

// Removes every byte equal to removed from the zero-terminated text in place;
// returns the position of the new terminator.
size_t RemoveChar(char* text, char removed);

// True when nothing but white space (any Unicode space) is left after trimming.
bool IsBlank(const DuiLib::CDuiString& text);

// Leading blanks, a sign, then decimal digits, like a C integer conversion;
// no digits read 0, and the result saturates at the int bounds.
int ReadDecimal(std::string_view text);

// Splits a control name at its last underscore: DPI_slider_3 gives DPI_slider_
// and 3. The number is read like a C integer conversion: leading blanks, a
// sign, digits; no digits read 0, too large a number the nearest int. Without
// an underscore returns false and leaves both outputs as they were.
bool SplitNameIndex(const DuiLib::CDuiString& name, DuiLib::CDuiString& prefix, int& number);

// SplitNameIndex for names whose part after the last underscore is nothing
// but decimal digits: "DPI_edit_a", "DPI_edit_" and "DPI_edit_1x" give false
// and leave both outputs as they were. Too large a number reads INT_MAX.
bool SplitNameDigits(const DuiLib::CDuiString& name, DuiLib::CDuiString& prefix, int& number);

// Steps an 8-bit position up or down by step, modulo 256, within [0, limit):
// up from the last position gives 0, down past 0 gives limit - step.
uint8_t StepWrap(bool up, uint8_t limit, uint8_t value, uint8_t step);

void ZeroFill(void* buffer, size_t count);

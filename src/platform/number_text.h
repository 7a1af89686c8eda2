// Floats and doubles to their shortest exact text and back, as std::to_chars and std::from_chars give
// them, and a float's bits. Where the standard library lacks the floating-point forms of those (the web
// build's), the same texts are made through printf and read through strtof/strtod: the texts of saves,
// recordings and state dumps are the same on every build.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace fm {

// The shortest text that reads back to the very same value, fixed or scientific (1e+20), whichever is
// shorter, fixed on a tie: std::to_chars(first, last, v).
std::to_chars_result ToChars(char* first, char* last, float v);
std::to_chars_result ToChars(char* first, char* last, double v);
// A number in the form std::from_chars reads by default (no sign but '-', no blank, no hex), rounded to
// the nearest value; result_out_of_range where it is too large or too small for the type.
std::from_chars_result FromChars(const char* first, const char* last, float& v);
std::from_chars_result FromChars(const char* first, const char* last, double& v);

// The printf and strtod forms themselves, whatever the library has (tests hold them to the library's).
namespace number_text {
std::to_chars_result PrintfToChars(char* first, char* last, float v);
std::to_chars_result PrintfToChars(char* first, char* last, double v);
std::from_chars_result StrtodFromChars(const char* first, const char* last, float& v);
std::from_chars_result StrtodFromChars(const char* first, const char* last, double& v);
}  // namespace number_text

inline uint32_t FloatBits(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

}  // namespace fm

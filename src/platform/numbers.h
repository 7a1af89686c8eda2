// Numbers in text that a person or a file wrote: the command line's options, a script's lines, a
// recording's. One reading for all of them, so "4294967360" is never 64 by wrapping around, "1e39" never
// infinity in a float, and " 3" or "3x" never 3.
#pragma once

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>
#include <type_traits>

#include "platform/number_text.h"

namespace fm {

// True when the whole of `text` is one number of type T (an integer type, float or double) and T holds
// it: digits in the C locale, a '-' only where T has a sign, no '+', no blank, nothing after it; a float
// or double also in exponent form ("1e3") and finite. `out` is left alone otherwise.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
    if (text.empty()) return false;
    T value{};
    const char* end = text.data() + text.size();
    std::from_chars_result read;
    if constexpr (std::is_floating_point_v<T>)
        read = FromChars(text.data(), end, value);  // the web's standard library has no float from_chars
    else
        read = std::from_chars(text.data(), end, value);
    if (read.ec != std::errc() || read.ptr != end) return false;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) return false;  // "inf" and "nan" read as numbers
    }
    out = value;
    return true;
}

// The same, and from `least` to `most` inclusive.
template <class T>
bool ParseNumber(std::string_view text, T& out, T least, T most) {
    T value{};
    if (!ParseNumber(text, value) || value < least || value > most) return false;
    out = value;
    return true;
}

}  // namespace fm

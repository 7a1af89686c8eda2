#include "platform/number_text.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace fm {

namespace number_text {

namespace {

template <class T>
T Read(const char* text);
template <>
float Read<float>(const char* text) {
    return std::strtof(text, nullptr);
}
template <>
double Read<double>(const char* text) {
    return std::strtod(text, nullptr);
}

// The shortest run of significant digits that reads back to v (the one nearest v when several of that
// length do: printf rounds correctly), with the decimal exponent of its first digit.
template <class T>
void ShortestDigits(T v, std::string& digits, int& exponent) {
    char text[64];
    for (int precision = 1; precision <= std::numeric_limits<T>::max_digits10; ++precision) {
        std::snprintf(text, sizeof text, "%.*e", precision - 1, static_cast<double>(v));
        if (Read<T>(text) == v || precision == std::numeric_limits<T>::max_digits10) break;
    }
    // text is d.ddde±x
    const char* e = std::strchr(text, 'e');
    digits.clear();
    for (const char* p = text; p < e; ++p)
        if (*p >= '0' && *p <= '9') digits += *p;
    exponent = std::atoi(e + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

template <class T>
std::to_chars_result Format(char* first, char* last, T v) {
    std::string out;
    if (std::isnan(v)) {
        out = std::signbit(v) ? "-nan" : "nan";
    } else if (std::isinf(v)) {
        out = v < 0 ? "-inf" : "inf";
    } else {
        if (std::signbit(v)) out = "-";
        if (v == 0) {
            out += "0";
        } else {
            std::string d;
            int x = 0;
            ShortestDigits(std::fabs(v), d, x);
            const int n = static_cast<int>(d.size());
            // Scientific: d[.ddd]e±XX (two digits of exponent at least).
            std::string sci = d.substr(0, 1);
            if (n > 1) sci += "." + d.substr(1);
            char ex[16];
            std::snprintf(ex, sizeof ex, "e%c%02d", x < 0 ? '-' : '+', x < 0 ? -x : x);
            sci += ex;
            // Fixed: the digits with the point where the exponent puts it.
            std::string fixed;
            if (x >= n - 1) {
                // A whole number in fixed form is written exactly, as the library does (9999998976, not
                // 9999999000): the same length as the shortest digits padded with zeros.
                char whole[400];
                std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(std::fabs(v)));
                fixed = whole;
            } else if (x >= 0) {
                fixed = d.substr(0, static_cast<size_t>(x + 1)) + "." + d.substr(static_cast<size_t>(x + 1));
            } else {
                fixed = "0." + std::string(static_cast<size_t>(-x - 1), '0') + d;
            }
            out += fixed.size() <= sci.size() ? fixed : sci;
        }
    }
    if (out.size() > static_cast<size_t>(last - first)) return {last, std::errc::value_too_large};
    std::memcpy(first, out.data(), out.size());
    return {first + out.size(), std::errc()};
}

// The default form of from_chars: -?(digits[.digits]|.digits)([eE][+-]?digits)?, or inf, infinity, nan.
const char* Scan(const char* p, const char* last) {
    const char* start = p;
    if (p < last && *p == '-') ++p;
    auto word = [&](const char* w) {
        const size_t len = std::strlen(w);
        if (static_cast<size_t>(last - p) < len) return false;
        for (size_t i = 0; i < len; ++i)
            if ((p[i] | 0x20) != w[i]) return false;
        p += len;
        return true;
    };
    if (word("infinity") || word("inf") || word("nan")) return p;
    const char* digits = p;
    while (p < last && *p >= '0' && *p <= '9') ++p;
    bool any = p > digits;
    if (p < last && *p == '.') {
        const char* after = ++p;
        while (p < last && *p >= '0' && *p <= '9') ++p;
        any = any || p > after;
    }
    if (!any) return start;
    if (p < last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q < last && (*q == '+' || *q == '-')) ++q;
        const char* expDigits = q;
        while (q < last && *q >= '0' && *q <= '9') ++q;
        if (q > expDigits) p = q;
    }
    return p;
}

template <class T>
std::from_chars_result Parse(const char* first, const char* last, T& v) {
    const char* end = Scan(first, last);
    if (end == first) return {first, std::errc::invalid_argument};
    const std::string text(first, end);
    errno = 0;
    const T parsed = Read<T>(text.c_str());
    // strtod says ERANGE for a subnormal result too; from_chars only when nothing near the value is left.
    if (errno == ERANGE && (parsed == 0 || std::isinf(parsed))) return {end, std::errc::result_out_of_range};
    v = parsed;
    return {end, std::errc()};
}

}  // namespace

std::to_chars_result PrintfToChars(char* first, char* last, float v) {
    return Format(first, last, v);
}
std::to_chars_result PrintfToChars(char* first, char* last, double v) {
    return Format(first, last, v);
}
std::from_chars_result StrtodFromChars(const char* first, const char* last, float& v) {
    return Parse(first, last, v);
}
std::from_chars_result StrtodFromChars(const char* first, const char* last, double& v) {
    return Parse(first, last, v);
}

}  // namespace number_text

#if defined(__cpp_lib_to_chars)
std::to_chars_result ToChars(char* first, char* last, float v) {
    return std::to_chars(first, last, v);
}
std::to_chars_result ToChars(char* first, char* last, double v) {
    return std::to_chars(first, last, v);
}
std::from_chars_result FromChars(const char* first, const char* last, float& v) {
    return std::from_chars(first, last, v);
}
std::from_chars_result FromChars(const char* first, const char* last, double& v) {
    return std::from_chars(first, last, v);
}
#else
std::to_chars_result ToChars(char* first, char* last, float v) {
    return number_text::PrintfToChars(first, last, v);
}
std::to_chars_result ToChars(char* first, char* last, double v) {
    return number_text::PrintfToChars(first, last, v);
}
std::from_chars_result FromChars(const char* first, const char* last, float& v) {
    return number_text::StrtodFromChars(first, last, v);
}
std::from_chars_result FromChars(const char* first, const char* last, double& v) {
    return number_text::StrtodFromChars(first, last, v);
}
#endif

}  // namespace fm

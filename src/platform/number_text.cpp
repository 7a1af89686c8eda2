#include "platform/number_text.h"

#include <algorithm>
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

// An unsigned integer of up to 1120 bits (a double's exact value scaled by a power of ten), in words of
// 32 bits, lowest first: what the shortest digits are worked out with, exactly.
class Big {
  public:
    explicit Big(uint64_t v = 0) {
        while (v) {
            w_[n_++] = static_cast<uint32_t>(v);
            v >>= 32;
        }
    }
    void Mul(uint32_t m) {
        uint64_t carry = 0;
        for (int i = 0; i < n_; ++i) {
            const uint64_t t = static_cast<uint64_t>(w_[i]) * m + carry;
            w_[i] = static_cast<uint32_t>(t);
            carry = t >> 32;
        }
        if (carry) w_[n_++] = static_cast<uint32_t>(carry);
    }
    void MulPow10(int k) {
        for (; k >= 9; k -= 9) Mul(1000000000u);
        static constexpr uint32_t kTens[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
        if (k > 0) Mul(kTens[k]);
    }
    void Shl(int bits) {
        if (n_ == 0) return;
        const int words = bits / 32, rest = bits % 32;
        if (rest) {
            uint32_t carry = 0;
            for (int i = 0; i < n_; ++i) {
                const uint32_t next = w_[i] >> (32 - rest);
                w_[i] = w_[i] << rest | carry;
                carry = next;
            }
            if (carry) w_[n_++] = carry;
        }
        if (words) {
            for (int i = n_ - 1; i >= 0; --i) w_[i + words] = w_[i];
            for (int i = 0; i < words; ++i) w_[i] = 0;
            n_ += words;
        }
    }
    void Add(const Big& b) {
        uint64_t carry = 0;
        const int n = std::max(n_, b.n_);
        for (int i = 0; i < n; ++i) {
            const uint64_t t = static_cast<uint64_t>(i < n_ ? w_[i] : 0) + (i < b.n_ ? b.w_[i] : 0) + carry;
            w_[i] = static_cast<uint32_t>(t);
            carry = t >> 32;
        }
        n_ = n;
        if (carry) w_[n_++] = static_cast<uint32_t>(carry);
    }
    void Sub(const Big& b) {  // *this >= b
        int64_t borrow = 0;
        for (int i = 0; i < n_; ++i) {
            int64_t t = static_cast<int64_t>(w_[i]) - (i < b.n_ ? b.w_[i] : 0) - borrow;
            borrow = t < 0;
            if (t < 0) t += int64_t{1} << 32;
            w_[i] = static_cast<uint32_t>(t);
        }
        while (n_ > 0 && w_[n_ - 1] == 0) --n_;
    }
    friend int Compare(const Big& a, const Big& b) {
        if (a.n_ != b.n_) return a.n_ < b.n_ ? -1 : 1;
        for (int i = a.n_ - 1; i >= 0; --i)
            if (a.w_[i] != b.w_[i]) return a.w_[i] < b.w_[i] ? -1 : 1;
        return 0;
    }
    friend Big Sum(Big a, const Big& b) {
        a.Add(b);
        return a;
    }

  private:
    uint32_t w_[40] = {};
    int n_ = 0;
};

struct Layout {
    int mantissaBits, bias;
};
template <class T>
constexpr Layout kLayout = sizeof(T) == 4 ? Layout{23, 127} : Layout{52, 1023};

// The shortest run of significant digits that reads back to v (v > 0, finite), the one nearest v when
// several of that length do, with the decimal exponent of its first digit: the free-format method of
// Steele and White, on exact integers.
template <class T>
void ShortestDigits(T v, std::string& digits, int& exponent) {
    constexpr Layout L = kLayout<T>;
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof v);
    const uint64_t field = bits & ((uint64_t{1} << L.mantissaBits) - 1);
    const int biased = static_cast<int>(bits >> L.mantissaBits);
    uint64_t f = biased ? field | uint64_t{1} << L.mantissaBits : field;
    const int e = (biased ? biased : 1) - L.bias - L.mantissaBits;
    // Reading rounds halfway cases to even: an even mantissa owns the ends of its interval.
    const bool even = (f & 1) == 0;
    // At a power of two the next value down is nearer than the next one up.
    const bool closerBelow = field == 0 && biased > 1;
    Big r, s, up, down;
    if (e >= 0) {
        r = Big(f);
        r.Shl(e + (closerBelow ? 2 : 1));
        s = Big(closerBelow ? 4 : 2);
        up = Big(1);
        up.Shl(e + (closerBelow ? 1 : 0));
        down = Big(1);
        down.Shl(e);
    } else {
        r = Big(f << (closerBelow ? 2 : 1));
        s = Big(1);
        s.Shl(-e + (closerBelow ? 2 : 1));
        up = Big(closerBelow ? 2 : 1);
        down = Big(1);
    }
    // v / 10^k lies in [0.1, 1), its upper end included: k from the logarithm, then put right.
    int k = static_cast<int>(std::ceil(std::log10(static_cast<double>(v)) - 1e-10));
    if (k >= 0) {
        s.MulPow10(k);
    } else {
        r.MulPow10(-k);
        up.MulPow10(-k);
        down.MulPow10(-k);
    }
    auto high = [&](const Big& rr, const Big& uu, const Big& ss) {
        const int c = Compare(Sum(rr, uu), ss);
        return even ? c >= 0 : c > 0;
    };
    while (high(r, up, s)) {
        s.Mul(10);
        ++k;
    }
    for (;;) {  // too small by a power of ten
        Big r10 = r, up10 = up;
        r10.Mul(10);
        up10.Mul(10);
        if (high(r10, up10, s)) break;
        r = r10;
        up = up10;
        down.Mul(10);
        --k;
    }
    digits.clear();
    for (;;) {
        r.Mul(10);
        up.Mul(10);
        down.Mul(10);
        int d = 0;
        while (Compare(r, s) >= 0) {
            r.Sub(s);
            ++d;
        }
        const int lowCmp = Compare(r, down);
        const bool low = even ? lowCmp <= 0 : lowCmp < 0;
        const bool hi = high(r, up, s);
        if (!low && !hi) {
            digits += static_cast<char>('0' + d);
            continue;
        }
        if (low && hi) {
            Big twice = r;
            twice.Mul(2);
            const int c = Compare(twice, s);
            if (c > 0 || (c == 0 && (d & 1))) ++d;  // nearer the next digit up, or halfway and odd
        } else if (hi) {
            ++d;
        }
        digits += static_cast<char>('0' + d);
        break;
    }
    exponent = k - 1;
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
                const double whole = std::fabs(static_cast<double>(v));
                if (whole < 1.8e19) {
                    fixed = std::to_string(static_cast<unsigned long long>(whole));
                } else {
                    char text[400];
                    std::snprintf(text, sizeof text, "%.0f", whole);
                    fixed = text;
                }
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

// Number texts made through printf and read through strtod (the web build's) are the standard library's,
// letter for letter and bit for bit: saves, recordings and state dumps read alike on every build.
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/random.h"

namespace {

template <class T>
std::string Std(T v) {
    char text[64];
    const auto r = std::to_chars(text, text + sizeof text, v);
    return std::string(text, r.ptr);
}
template <class T>
std::string Ours(T v) {
    char text[64];
    const auto r = fm::number_text::PrintfToChars(text, text + sizeof text, v);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(text, r.ptr);
}

template <class T>
std::vector<T> Values() {
    using L = std::numeric_limits<T>;
    std::vector<T> v;
    for (double d : {0.0,          -0.0,
                     1.0,          -1.0,
                     0.1,          0.5,
                     2.5,          10.0,
                     100.0,        1000.0,
                     1e4,          1e5,
                     123456.0,     1234567.0,
                     1e15,         1e16,
                     1e20,         1e21,
                     1e-4,         1e-5,
                     0.00012,      3.14159265358979,
                     7.038531e-26, 16777216.0,
                     16777217.0,   0.3,
                     2.0 / 3,      1.0 / 60,
                     0.016702,     0.053396623,
                     4.2e-39,      1e30,
                     9.999999e9,   1e9,
                     123e7})
        v.push_back(static_cast<T>(d));
    v.insert(v.end(), {L::min(), L::max(), L::lowest(), L::denorm_min(), L::epsilon()});
    // Bits from all over the range.
    fm::Random::Seed(11);
    for (int i = 0; i < 20000; ++i) {
        if constexpr (sizeof(T) == 4) {
            uint32_t bits = static_cast<uint32_t>(fm::Random::Range(0, 1 << 30)) << 2 |
                            static_cast<uint32_t>(fm::Random::Range(0, 4));
            T x;
            std::memcpy(&x, &bits, sizeof x);
            if (std::isfinite(x)) v.push_back(x);
        } else {
            uint64_t bits = static_cast<uint64_t>(fm::Random::Range(0, 1 << 30)) << 33 ^
                            static_cast<uint64_t>(fm::Random::Range(0, 1 << 30)) << 3;
            T x;
            std::memcpy(&x, &bits, sizeof x);
            if (std::isfinite(x)) v.push_back(x);
        }
    }
    return v;
}

template <class T>
void SameAsTheLibrary() {
    for (T v : Values<T>()) {
        const std::string text = Ours(v);
        ASSERT_EQ(text, Std(v)) << "of " << Std(v);
        T back{};
        const auto r = fm::number_text::StrtodFromChars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(r.ec, std::errc()) << text;
        ASSERT_EQ(r.ptr, text.data() + text.size()) << text;
        ASSERT_EQ(std::memcmp(&back, &v, sizeof v), 0) << text;
    }
}

TEST(NumberText, FloatsReadAndWriteAsTheLibraryDoes) {
    SameAsTheLibrary<float>();
}

TEST(NumberText, DoublesReadAndWriteAsTheLibraryDoes) {
    SameAsTheLibrary<double>();
}

TEST(NumberText, ReadsOnlyWhatTheLibraryReads) {
    struct Case {
        const char* text;
        std::errc error;
        size_t used;  // characters read
    };
    const Case cases[] = {
        {"1.5", std::errc(), 3},
        {"-2e3", std::errc(), 4},
        {".5", std::errc(), 2},
        {"5.", std::errc(), 2},
        {"1e", std::errc(), 1},
        {"1e+", std::errc(), 1},
        {"3x", std::errc(), 1},
        {"inf", std::errc(), 3},
        {"nan", std::errc(), 3},
        {"+1", std::errc::invalid_argument, 0},
        {" 1", std::errc::invalid_argument, 0},
        {"", std::errc::invalid_argument, 0},
        {"-", std::errc::invalid_argument, 0},
        {".", std::errc::invalid_argument, 0},
        {"e5", std::errc::invalid_argument, 0},
        {"1e99", std::errc::result_out_of_range, 4},
    };
    for (const Case& c : cases) {
        float ours = 7, theirs = 7;
        const char* end = c.text + std::strlen(c.text);
        const auto a = fm::number_text::StrtodFromChars(c.text, end, ours);
        const auto b = std::from_chars(c.text, end, theirs);
        EXPECT_EQ(a.ec, c.error) << c.text;
        EXPECT_EQ(b.ec, c.error) << c.text << " (the library)";
        if (c.error != std::errc::invalid_argument) {
            EXPECT_EQ(a.ptr - c.text, static_cast<long>(c.used)) << c.text;
        }
        if (c.error == std::errc()) {
            EXPECT_TRUE(std::memcmp(&ours, &theirs, sizeof ours) == 0 ||
                        (std::isnan(ours) && std::isnan(theirs)))
                << c.text;
        }
    }
}

}  // namespace

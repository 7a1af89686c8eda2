// The one seedable source of random numbers. The mapping to ranges is our own, so that a seed repeats the
// same run on every standard library.
#pragma once

#include <cstdint>

namespace fm {

class Random {
  public:
    static void Seed(uint64_t seed);
    // Uniform from a to b, both included.
    static float Range(float a, float b);
    // Uniform from a included to b excluded; a when b <= a.
    static int Range(int a, int b);
    // 0..1, both included.
    static float Value();
    static uint64_t Next();
};

}  // namespace fm

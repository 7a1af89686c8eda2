// A small WAV reader for checking the generated clips, written apart from the synthesizer on purpose:
// it reads the files the way a player would, not the way they were written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fm::soundtest {

struct WavFile {
    int format = 0;  // 1 = integer PCM
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<int16_t> samples;  // 16-bit mono only; empty for anything else
};

// Walks the RIFF chunks; returns false and says why when the file is missing or malformed.
bool ReadWav(const std::filesystem::path& path, WavFile& out, std::string& why);

// Samples scaled so that full scale is ±1.
std::vector<double> ToUnit(const WavFile& wav);

}  // namespace fm::soundtest

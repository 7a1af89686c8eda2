/*
 * Builds the whole WAV image in memory before touching the disk. The Put helpers append to one
 * byte vector, so the order of calls is the file layout. File failures come back as messages, and
 * a failed write or rename also tries to delete the temporary file.
 */
#include "soundgen/wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <system_error>
#include <vector>

namespace fm::soundgen {

namespace {

// Low byte first, as RIFF requires; bits above the low 16 are dropped.
void PutU16(std::vector<char>& out, uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void PutU32(std::vector<char>& out, uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

void PutTag(std::vector<char>& out, const char (&tag)[5]) {
    out.insert(out.end(), tag, tag + 4);
}

// Scaling by 32767 keeps the range symmetric: -1.0 gives -32767, never -32768, and 0.5 gives
// 16384.
int16_t ToPcm(double x) {
    // Clips are limited well below full scale already; the clamp only guards the conversion.
    const double scaled = std::round(std::clamp(x, -1.0, 1.0) * 32767.0);
    return static_cast<int16_t>(std::clamp(scaled, -32767.0, 32767.0));
}

}  // namespace

std::string WriteWav(const std::filesystem::path& path, const Buffer& clip) {
    constexpr uint32_t kChannels = 1;
    constexpr uint32_t kBits = 16;
    constexpr uint32_t kBlockAlign = kChannels * kBits / 8;
    const uint32_t dataBytes = static_cast<uint32_t>(clip.size()) * kBlockAlign;

    std::vector<char> bytes;
    bytes.reserve(44 + dataBytes);
    PutTag(bytes, "RIFF");
    // Counts everything after this field: 1000 samples make 2000 data bytes, 2036 here and a
    // 2044-byte file.
    PutU32(bytes, 36 + dataBytes);
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    PutU32(bytes, 16);
    PutU16(bytes, 1);  // PCM
    PutU16(bytes, kChannels);
    PutU32(bytes, kSampleRate);
    PutU32(bytes, kSampleRate * kBlockAlign);
    PutU16(bytes, kBlockAlign);
    PutU16(bytes, kBits);
    PutTag(bytes, "data");
    PutU32(bytes, dataBytes);
    for (double x : clip) PutU16(bytes, static_cast<uint16_t>(ToPcm(x)));

    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        // The inner scope closes the stream before the rename, which Windows may refuse on an open
        // file.
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        if (!file) return "cannot create " + temp.string();
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Pushes out buffered bytes so that a late write error shows in the check below.
        file.flush();
        if (!file) {
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return "cannot write " + temp.string();
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        // A separate code keeps the rename's error intact for the message.
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return "cannot rename " + temp.string() + " to " + path.string() + ": " + ec.message();
    }
    return {};
}

}  // namespace fm::soundgen

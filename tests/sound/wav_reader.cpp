/*
 * Reads a whole WAV file into memory, checks its structure and walks its chunks until the sample
 * data is found. The format chunk has to come before the data, since it decides whether the
 * samples are decoded. A failure returns false with a reason in `why`, and `out` may by then hold
 * some format fields. ToUnit turns the decoded samples into fractions of full scale.
 */
#include "wav_reader.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace fm::soundtest {

namespace {

// Little-endian: bytes 44 AC give 0xAC44 = 44100. These helpers check no bounds; the caller must
// know the bytes are there.
uint32_t U16(const std::vector<unsigned char>& b, size_t at) {
    return b[at] | (b[at + 1] << 8);
}
uint32_t U32(const std::vector<unsigned char>& b, size_t at) {
    return U16(b, at) | (U16(b, at + 2) << 16);
}
bool Tag(const std::vector<unsigned char>& b, size_t at, const char* tag) {
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

}  // namespace

bool ReadWav(const std::filesystem::path& path, WavFile& out, std::string& why) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        why = "cannot open " + path.string();
        return false;
    }
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(file)),
                                       std::istreambuf_iterator<char>());
    if (b.size() < 12 || !Tag(b, 0, "RIFF") || !Tag(b, 8, "WAVE")) {
        why = "not a RIFF WAVE file";
        return false;
    }
    // The size field leaves out its own four bytes and the RIFF tag: a 144-byte file stores 136.
    if (U32(b, 4) + 8 != b.size()) {
        why = "RIFF size " + std::to_string(U32(b, 4)) + " does not match the file size " +
              std::to_string(b.size());
        return false;
    }
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const uint32_t size = U32(b, at + 4);
        const size_t body = at + 8;
        if (body + size > b.size()) {
            why = "chunk runs past the end of the file";
            return false;
        }
        if (Tag(b, at, "fmt ")) {
            if (size < 16) {
                why = "fmt chunk too short";
                return false;
            }
            out.format = static_cast<int>(U16(b, body));
            out.channels = static_cast<int>(U16(b, body + 2));
            out.sampleRate = static_cast<int>(U32(b, body + 4));
            out.bitsPerSample = static_cast<int>(U16(b, body + 14));
            const uint32_t blockAlign = U16(b, body + 12);
            const uint32_t byteRate = U32(b, body + 8);
            // Mono 16-bit at 44100 Hz must state 2 bytes per frame and 88200 bytes per second.
            if (blockAlign != static_cast<uint32_t>(out.channels * out.bitsPerSample / 8) ||
                byteRate != blockAlign * static_cast<uint32_t>(out.sampleRate)) {
                why = "fmt chunk is inconsistent";
                return false;
            }
            haveFormat = true;
        } else if (Tag(b, at, "data")) {
            if (!haveFormat) {
                why = "data chunk before fmt chunk";
                return false;
            }
            // Other formats still succeed, with samples left as they were, so callers have to
            // check the format fields.
            if (out.format == 1 && out.channels == 1 && out.bitsPerSample == 16) {
                if (size % 2 != 0) {
                    why = "odd data size";
                    return false;
                }
                out.samples.resize(size / 2);
                for (size_t i = 0; i < out.samples.size(); ++i) {
                    out.samples[i] = static_cast<int16_t>(U16(b, body + 2 * i));
                }
            }
            return true;
        }
        // A 5-byte chunk takes up 6 bytes; without the extra one the next tag would be read a byte
        // early.
        at = body + size + (size & 1);  // chunks are padded to even length
    }
    why = "no data chunk";
    return false;
}

std::vector<double> ToUnit(const WavFile& wav) {
    std::vector<double> out(wav.samples.size());
    // Maps -32768 to exactly -1 and 32767 to just under 1.
    for (size_t i = 0; i < out.size(); ++i) out[i] = wav.samples[i] / 32768.0;
    return out;
}

}  // namespace fm::soundtest

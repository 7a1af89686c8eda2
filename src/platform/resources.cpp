#include "platform/resources.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "platform/number_text.h"
#include "platform/report.h"

namespace fm {

namespace {
#ifndef FM_DEFAULT_ART_DIR
// Used when the build defines no folder; being relative, it depends on the working directory.
#define FM_DEFAULT_ART_DIR "assets/art"
#endif
#ifndef FM_DEFAULT_SOUND_DIR
#define FM_DEFAULT_SOUND_DIR "generated/sounds"
#endif
std::filesystem::path g_art = FM_DEFAULT_ART_DIR;
std::filesystem::path g_sound = FM_DEFAULT_SOUND_DIR;
std::map<std::string, SpriteRef> g_sprites;
std::map<std::string, ClipRef> g_clips;
std::set<std::string> g_missing;  // sprite paths asked for that had no file

// The most a picture may measure on a side, in px: the widest backdrop is 1920; a size of 1e39 would be
// infinity to a float and nothing could draw it.
constexpr float kLargestSvgSide = 65536;

// A size as the file writes it ("380", "32.5"), if it is one a picture can have.
float SvgLength(const std::string& text) {
    float v = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = FromChars(text.data(), end, v);
    return error == std::errc() && stop == end && v > 0 && v <= kLargestSvgSide ? v : 0;
}

// Width and height of the root <svg> element, in px (falling back to the viewBox).
bool SvgSize(const std::filesystem::path& file, float& w, float& h) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // A file shorter than the buffer fails the read but still sets gcount, so the text is cut to
    // what really arrived.
    head.resize(static_cast<size_t>(in.gcount()));
    const size_t at = head.find("<svg");
    if (at == std::string::npos) return false;
    const size_t end = head.find('>', at);
    // Searching only inside the root tag keeps the width of a child element from being taken for
    // the picture's. Without a '>' in the bytes read, the rest of them serves as the tag.
    const std::string tag = head.substr(at, end == std::string::npos ? std::string::npos : end - at);
    std::smatch m;
    // The leading \s keeps attributes such as stroke-width from matching.
    static const std::regex rw(R"(\swidth\s*=\s*"([0-9.]+))"), rh(R"(\sheight\s*=\s*"([0-9.]+))");
    static const std::regex rv(R"(viewBox\s*=\s*"\s*[-0-9.]+[\s,]+[-0-9.]+[\s,]+([0-9.]+)[\s,]+([0-9.]+))");
    if (std::regex_search(tag, m, rw)) w = SvgLength(m[1].str());
    if (std::regex_search(tag, m, rh)) h = SvgLength(m[1].str());
    // One unusable side replaces both, so the two always come from the same source: width 100, no
    // height and viewBox "0 0 24 48" give 24 by 48.
    if ((w <= 0 || h <= 0) && std::regex_search(tag, m, rv)) {
        w = SvgLength(m[1].str());
        h = SvgLength(m[2].str());
    }
    return w > 0 && h > 0;
}

// Length in seconds of a PCM WAV file, from its header.
float WavLength(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char riff[12];
    if (!in.read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return 0;
    uint32_t byteRate = 0;
    for (;;) {
        char hdr[8];
        if (!in.read(hdr, 8)) return 0;
        uint32_t size;
        std::memcpy(&size, hdr + 4, 4);
        if (std::memcmp(hdr, "fmt ", 4) == 0) {
            char fmt[16];
            if (size < 16 || !in.read(fmt, 16)) return 0;
            std::memcpy(&byteRate, fmt + 8, 4);
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(hdr, "data", 4) == 0) {
            return byteRate ? static_cast<float>(size) / static_cast<float>(byteRate) : 0.0f;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
}
// Length in seconds of an Ogg Vorbis file: the last page's granule position (samples) over the rate in
// the identification header at the start.
float OggLength(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string head(64, '\0');
    if (!in.read(head.data(), static_cast<std::streamsize>(head.size()))) return 0;
    const size_t id = head.find("\x01vorbis");
    if (head.compare(0, 4, "OggS") != 0 || id == std::string::npos || id + 16 > head.size()) return 0;
    uint32_t rate = 0;
    std::memcpy(&rate, head.data() + id + 12, 4);
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    const std::streamoff tail = std::min<std::streamoff>(size, 65536);
    std::string end(static_cast<size_t>(tail), '\0');
    in.seekg(size - tail);
    if (!rate || !in.read(end.data(), tail)) return 0;
    const size_t last = end.rfind("OggS");
    if (last == std::string::npos || last + 14 > end.size()) return 0;
    int64_t samples = 0;
    std::memcpy(&samples, end.data() + last + 6, 8);
    return samples > 0 ? static_cast<float>(static_cast<double>(samples) / rate) : 0.0f;
}
}  // namespace

void Resources::SetArtFolder(std::filesystem::path folder) {
    g_art = std::move(folder);
    g_sprites.clear();
    g_missing.clear();
}

void Resources::SetSoundFolder(std::filesystem::path folder) {
    g_sound = std::move(folder);
    g_clips.clear();
}

const std::filesystem::path& Resources::ArtFolder() {
    return g_art;
}
const std::filesystem::path& Resources::SoundFolder() {
    return g_sound;
}

SpriteRef Resources::LoadSprite(const std::string& path) {
    // An empty path means no sprite, so it is not noted as missing.
    if (path.empty()) return nullptr;
    auto it = g_sprites.find(path);
    if (it != g_sprites.end()) return it->second;
    SpriteRef result;
    const auto file = g_art / (path + ".svg");
    float w = 0, h = 0;
    std::error_code ec;
    // With the error code, a path that cannot be examined counts as missing instead of throwing.
    if (std::filesystem::is_regular_file(file, ec)) {
        if (SvgSize(file, w, h)) {
            auto s = std::make_shared<Sprite>();
            s->path = path;
            s->file = file;
            s->width = w;
            s->height = h;
            result = s;
        } else {
            // The file exists, so the path is reported here and stays out of MissingSprites.
            Report(file.string(), "has no width and height a picture can have; the sprite stays empty");
        }
    } else {
        g_missing.insert(path);
    }
    g_sprites[path] = result;
    return result;
}

ClipRef Resources::LoadClip(const std::string& fileName) {
    auto it = g_clips.find(fileName);
    if (it != g_clips.end()) return it->second;
    ClipRef result;
    auto file = g_sound / fileName;
    std::error_code ec;
    // A clip may come as Ogg Vorbis instead (the web build's music): name.ogg serves for name.wav.
    if (file.extension() == ".wav" && !std::filesystem::exists(file, ec)) {
        auto ogg = file;
        ogg.replace_extension(".ogg");
        if (std::filesystem::is_regular_file(ogg, ec)) file = ogg;
    }
    if (std::filesystem::is_regular_file(file, ec)) {
        auto c = std::make_shared<AudioClip>();
        c->name = fileName;
        c->file = file;
        c->length = file.extension() == ".ogg" ? OggLength(file) : WavLength(file);
        result = c;
    } else {
        Report(file.string(), "the sound is missing; it stays silent");
    }
    g_clips[fileName] = result;
    return result;
}

std::vector<std::string> Resources::MissingSprites() {
    return {g_missing.begin(), g_missing.end()};
}

// Empties the caches and the list of missing sprites; both folders stay as set.
void Resources::Clear() {
    g_sprites.clear();
    g_clips.clear();
    g_missing.clear();
}

}  // namespace fm

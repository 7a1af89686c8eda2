#include "platform/sdl/sdl_picture_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include "platform/report.h"

namespace fm::sdl {

namespace fs = std::filesystem;

namespace {

// Bumped whenever the layout of an entry or the way pictures are rasterised changes: older entries are
// then never read.
constexpr char kMagic[8] = {'F', 'M', 'P', 'I', 'C', 'T', '1', '\n'};

// Goes to disk as raw memory, so field order and sizes are the file format: 8 + 4 + 4 + 8 + 8 = 32
// bytes with no padding.
struct Header {
    char magic[8];
    uint32_t w, h;
    uint64_t content;
    uint64_t sum;
};
static_assert(sizeof(Header) == 32);

// Multiplication carries changes only towards the high bits; the shifts bring them back down, so
// the low bits depend on the whole value too.
uint64_t Mix(uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
}

// Check sum of the pixels: eight bytes a step, so reading an entry costs little more than the copy.
uint64_t Sum(const std::vector<uint32_t>& pixels) {
    // Seeding with the pixel count makes the length part of the sum.
    uint64_t h = 0x9e3779b97f4a7c15ull ^ pixels.size();
    const size_t n = pixels.size() / 2;
    const auto* words = reinterpret_cast<const uint8_t*>(pixels.data());
    for (size_t i = 0; i < n; ++i) {
        uint64_t w;
        std::memcpy(&w, words + i * 8, 8);
        h = (h ^ w) * 0x100000001b3ull;
        h ^= h >> 29;
    }
    // Pixels are summed in pairs, so with an odd count, say 5, two steps cover four and the last
    // is added here.
    if (pixels.size() % 2) h = (h ^ pixels.back()) * 0x100000001b3ull;
    return Mix(h);
}

// Writes all of `size` bytes, through short and interrupted writes; false with errno set when it cannot.
bool WriteAll(int fd, const void* data, size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Writes an entry into a new file `path`; the system's reason in `ec` when it cannot (a full disk is
// "No space left on device").
bool WriteEntry(const fs::path& path, const Header& head, const std::vector<uint32_t>& pixels,
                std::error_code& ec) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        ec = std::error_code(errno, std::generic_category());
        return false;
    }
    bool ok = WriteAll(fd, &head, sizeof head) && WriteAll(fd, pixels.data(), pixels.size() * 4);
    if (!ok) ec = std::error_code(errno, std::generic_category());
    if (::close(fd) != 0 && ok) {
        ok = false;
        ec = std::error_code(errno, std::generic_category());
    }
    return ok;
}

}  // namespace

uint64_t ContentHash(std::string_view text) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : text) h = (h ^ c) * 0x100000001b3ull;
    return Mix(h);
}

PictureStore::PictureStore(fs::path folder, uint64_t budgetBytes)
    : folder_(std::move(folder)), budget_(budgetBytes) {
    Prune();
}

fs::path PictureStore::DefaultFolder(const std::string& application) {
    // A relative XDG_CACHE_HOME is passed over, since it would move the folder with the working
    // directory.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
        return fs::path(xdg) / application;
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".cache" / application;
    return {};
}

fs::path PictureStore::EntryFile(uint64_t content, int w, int h) const {
    char name[64];
    // Content 0x2a at 64 by 32 gives 000000000000002a-64x32.pic.
    std::snprintf(name, sizeof name, "%016llx-%dx%d.pic", static_cast<unsigned long long>(content), w, h);
    return folder_ / name;
}

bool PictureStore::Read(uint64_t content, int w, int h, std::vector<uint32_t>& pixels) {
    if (folder_.empty() || w <= 0 || h <= 0) return false;
    const fs::path file = EntryFile(content, w, h);
    std::ifstream in(file, std::ios::binary);
    Header head{};
    if (!in.read(reinterpret_cast<char*>(&head), sizeof head)) return false;
    if (std::memcmp(head.magic, kMagic, sizeof kMagic) != 0 || head.w != static_cast<uint32_t>(w) ||
        head.h != static_cast<uint32_t>(h) || head.content != content)
        return false;
    pixels.resize(static_cast<size_t>(w) * h);
    // Too few bytes fail the read and extra bytes fail the peek, so the file must end exactly
    // after the last pixel.
    if (!in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size() * 4)) ||
        in.peek() != std::char_traits<char>::eof() || Sum(pixels) != head.sum) {
        pixels.clear();
        return false;
    }
    // Read now: the last to go when the folder is pruned.
    std::error_code ec;
    fs::last_write_time(file, fs::file_time_type::clock::now(), ec);
    return true;
}

void PictureStore::Write(uint64_t content, int w, int h, const std::vector<uint32_t>& pixels) {
    if (folder_.empty() || pixels.size() != static_cast<size_t>(w) * h) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (writeFailed_) return;
    }
    const fs::path file = EntryFile(content, w, h);
    // Written whole under a name of this thread's, then renamed: a reader never sees half an entry, and
    // two runs writing the same entry each put a whole one there.
    char tail[48];
    std::snprintf(tail, sizeof tail, ".%ld.%zx.part", static_cast<long>(getpid()),
                  std::hash<std::thread::id>()(std::this_thread::get_id()));
    const fs::path part = file.string() + tail;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    Header head{};
    std::memcpy(head.magic, kMagic, sizeof kMagic);
    head.w = static_cast<uint32_t>(w);
    head.h = static_cast<uint32_t>(h);
    head.content = content;
    head.sum = Sum(pixels);
    bool ok = !ec && WriteEntry(part, head, pixels, ec);
    std::error_code absent;
    uint64_t replaced = ok ? fs::file_size(file, absent) : 0;  // the size of an entry written over
    if (absent) replaced = 0;
    if (ok) fs::rename(part, file, ec);
    if (ok && !ec) {
        std::lock_guard<std::mutex> lock(mutex_);
        total_ = total_ - std::min(total_, replaced) + sizeof head + pixels.size() * 4;
        if (total_ > budget_) Prune();
        return;
    }
    std::error_code ignored;
    fs::remove(part, ignored);
    std::lock_guard<std::mutex> lock(mutex_);
    if (writeFailed_) return;
    writeFailed_ = true;
    Report(folder_.string(), "rasterised pictures cannot be kept here (" + ec.message() +
                                 "); they are drawn anew at every start");
}

void PictureStore::Prune() {
    std::error_code ec;
    total_ = 0;
    if (folder_.empty() || !fs::is_directory(folder_, ec)) return;
    struct Entry {
        fs::file_time_type when;
        uint64_t size;
        fs::path file;
    };
    std::vector<Entry> entries;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        const std::string name = p.filename().string();
        const bool part = name.size() > 5 && name.compare(name.size() - 5, 5, ".part") == 0;
        const bool entry = name.size() > 4 && name.compare(name.size() - 4, 4, ".pic") == 0;
        if (!part && !entry) continue;
        std::error_code e;
        const uint64_t size = it->file_size(e);
        const fs::file_time_type when = it->last_write_time(e);
        if (e) continue;
        // A piece left by a run that stopped while writing, more than an hour ago.
        if (part) {
            if (fs::file_time_type::clock::now() - when > std::chrono::hours(1)) fs::remove(p, e);
            continue;
        }
        entries.push_back({when, size, p});
        total_ += size;
    }
    if (total_ <= budget_) return;
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.when < b.when; });
    for (const Entry& e : entries) {
        if (total_ <= budget_ / 4 * 3) break;
        std::error_code r;
        if (fs::remove(e.file, r)) total_ -= e.size;
    }
}

}  // namespace fm::sdl

// Rasterised pictures kept on disk between runs, so that a second start rasterises nothing. An entry is
// named by the picture file's content and the size it was rasterised at, and holds its pixels with a
// check sum; an entry that is damaged, or written for other content, a size or a format other than the
// one asked for, is ignored (and written anew when the picture is rasterised again). The folder is kept
// under its budget as entries are written, the longest unread going first. Failing to write is reported
// once, with the system's reason, and changes nothing else: the pictures are then rasterised every start.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace fm::sdl {

// 64-bit hash of a picture file's text, which names its entries.
uint64_t ContentHash(std::string_view text);

class PictureStore {
  public:
    // `folder` is created when first written to. Whenever the entries come to more than `budgetBytes` in
    // all (when the store opens, and as entries are written), the longest unread go until three quarters
    // of it are left.
    explicit PictureStore(std::filesystem::path folder, uint64_t budgetBytes = 256ull << 20);

    // The pixels (ARGB8888, w * h) of the picture with that content at that size, if a whole entry has them.
    bool Read(uint64_t content, int w, int h, std::vector<uint32_t>& pixels);
    void Write(uint64_t content, int w, int h, const std::vector<uint32_t>& pixels);

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path EntryFile(uint64_t content, int w, int h) const;
    // The default folder: $XDG_CACHE_HOME/<application>, else ~/.cache/<application>; empty when neither
    // is known.
    static std::filesystem::path DefaultFolder(const std::string& application);

  private:
    // Reads what the folder holds (other runs write there too) and removes the longest unread entries
    // while over budget. Called with mutex_ held, or from the constructor.
    void Prune();

    std::filesystem::path folder_;
    uint64_t budget_;
    std::mutex mutex_;    // reads and writes come from several threads; what follows is shared
    uint64_t total_ = 0;  // bytes of the entries in the folder, as far as this run knows
    bool writeFailed_ = false;
};

}  // namespace fm::sdl

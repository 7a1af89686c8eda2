#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace fm {

// The player's settings and progress: keys to int, float or string, kept in one JSON file.
// Saving never leaves a half-written file behind, and a damaged file never takes the game down:
// the store falls back to the backup of the last good file, or starts empty. docs/architecture.md
// ("Preferences store") gives the format and the steps of a save.
class PreferencesStore {
  public:
    // An empty path keeps the store in memory only (tests, headless runs that want no file).
    explicit PreferencesStore(std::filesystem::path file = {});

    // Each getter gives the fallback when the key is missing or holds another type.
    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& fallback = {}) const;
    void SetInt(const std::string& key, int value);
    // NaN and infinities have no JSON form; they are refused (and reported) so one bad value
    // cannot make the whole file unreadable.
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Every key with its value, in key order (a recording carries them; a state hash covers them).
    using Value = std::variant<int, float, std::string>;
    const std::map<std::string, Value>& Values() const { return values_; }

    // A file larger than this is damaged, not progress: it is not read.
    static constexpr size_t kMaxFileBytes = 4u << 20;

    bool Changed() const { return changed_; }  // changed since the last successful save
    bool Save();                               // writes now if changed; false on failure (already reported)
    // What the engine calls at the end of a frame: Save, unless the last save failed and its pause is
    // not over yet. The pause doubles with each failure, from 0.25 s up to 4 s, so a failing disk is
    // not written to every frame. `now` is any clock in seconds that does not go back.
    bool SaveIfDue(double now);
    // Why the last save failed; empty when it got through (or none was needed).
    const std::string& SaveError() const { return saveError_; }
    const std::filesystem::path& File() const { return file_; }
    // How many times the file has been written whole since the store was made (the web build copies
    // the saves folder to the browser's storage after each).
    uint64_t writes() const { return writes_; }
    // The same over every store of the process: the game keeps more than one file in its saves folder
    // (the progress and, beside it, the comfort settings), and a write of either is to be copied.
    static uint64_t AllWrites();
    // Empty when the file loaded cleanly or was absent; otherwise what happened, naming the file.
    const std::string& LoadNote() const { return loadNote_; }

    // Test seam: the file operations a save uses, replaceable to inject failures. Each follows the
    // POSIX call of the same name: -1 with errno set on failure; write may also write less than asked.
    // Restore the real ones with `Ops() = {}`.
    struct FileOps {
        std::function<int(const char* path, int flags, mode_t mode)> open;
        std::function<ssize_t(int fd, const void* data, size_t size)> write;
        std::function<int(int fd)> fsync;
        std::function<int(int fd)> close;
        std::function<int(const char* from, const char* to)> rename;
        std::function<int(const char* from, const char* to)> link;
        std::function<int(const char* path)> unlink;
        std::function<int(const char* dir)> fsyncDir;  // makes the renames inside dir durable
        FileOps();
    };
    static FileOps& Ops();

  private:
    void Load();
    bool WriteWhole(const std::filesystem::path& path, const std::string& text, std::string& error) const;
    bool RotateBackup(std::string& error) const;
    bool SaveFile(std::string& error);
    bool SyncFolder(const std::filesystem::path& folder, std::string& error);
    std::string Serialize() const;
    void Put(const std::string& key, Value value);

    std::filesystem::path file_;
    std::map<std::string, Value> values_;
    bool changed_ = false;
    // True while file_ is known to hold a whole, well-typed generation (loaded cleanly or written by
    // us); only then is it rotated into the backup, so a damaged file never replaces a good backup.
    bool fileGood_ = false;
    std::string goodText_;  // what file_ holds while fileGood_; copied to the backup if linking fails
    std::string loadNote_;
    std::string saveError_;        // the last failure, printed once until a save gets through again
    bool folderUnsynced_ = false;  // file_ holds goodText_, but the folder's flush of its rename failed
    static constexpr double kFirstRetryPause = 0.25, kLongestRetryPause = 4.0;
    double retryPause_ = 0;  // seconds between the last failed save and the next try; 0 after a good one
    double retryAt_ = 0;
    uint64_t writes_ = 0;
};

}  // namespace fm

#include "platform/prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

#include "platform/files.h"
#include "platform/json_syntax.h"
#include "platform/number_text.h"
#include "platform/report.h"

namespace fm {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

constexpr const char* kWhere = "preferences store";

std::string ErrnoText(int error) {
    return std::generic_category().message(error);
}

fs::path WithSuffix(const fs::path& path, const char* suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

// The shortest text that reads back to the very same float, always with a fraction or an exponent
// so it reads back as a float: 0.1 (not 0.10000000149011612), 1.0, 1e+20.
std::string FloatText(float value) {
    char text[32];
    const auto written = ToChars(text, text + sizeof text, value);
    std::string result(text, written.ptr);
    if (result.find_first_of(".e") == std::string::npos) result += ".0";
    return result;
}

bool SameValue(const std::variant<int, float, std::string>& a,
               const std::variant<int, float, std::string>& b) {
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a)) {
        return FloatBits(*f) == FloatBits(std::get<float>(b));
    }
    return a == b;
}

// Reads the file's one object straight into the store's values, stopping at the first thing that
// is not a key with an int, float or string. Working on the parser's events (not a parsed tree)
// lets it see the number's own text: 1e30 is a float, 100000000000000000000 an int that does not fit.
class ValueReader : public nlohmann::json_sax<Json> {
  public:
    using Values = std::map<std::string, std::variant<int, float, std::string>>;
    explicit ValueReader(Values& values) : values_(values) {}

    const std::string& Problem() const { return problem_; }

    bool null() override { return Wrong("null"); }
    bool boolean(bool) override { return Wrong("a bool"); }
    bool number_integer(number_integer_t value) override {
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
            return Wrong("an integer too large for an int");
        }
        return Store(static_cast<int>(value), "a number");
    }
    bool number_unsigned(number_unsigned_t value) override {
        if (value > static_cast<number_unsigned_t>(std::numeric_limits<int>::max())) {
            return Wrong("an integer too large for an int");
        }
        return Store(static_cast<int>(value), "a number");
    }
    bool number_float(number_float_t value, const string_t& text) override {
        if (text.find_first_of(".eE") == std::string::npos) return Wrong("an integer too large for an int");
        // Straight from the text, not through the double: a double rounded again to a float can
        // miss the float that was written (7.038531e-26 does).
        float parsed = 0.0f;
        const auto [end, error] = FromChars(text.data(), text.data() + text.size(), parsed);
        if (error == std::errc::result_out_of_range && std::fabs(value) < 1.0) {
            parsed = static_cast<float>(value);  // too small for a float: as near zero as a float goes
        } else if (error != std::errc() || end != text.data() + text.size()) {
            return Wrong("a number too large for a float");
        }
        return Store(parsed, "a number");
    }
    bool string(string_t& value) override { return Store(std::move(value), "a string"); }
    bool binary(binary_t&) override { return Wrong("binary data"); }
    bool start_object(std::size_t) override {
        if (depth_ > 0) return Wrong("an object");
        depth_ = 1;
        return true;
    }
    bool key(string_t& key) override {
        key_ = std::move(key);
        return true;
    }
    bool end_object() override {
        --depth_;
        return true;
    }
    bool start_array(std::size_t) override { return Wrong("an array"); }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string& lastRead,
                     const nlohmann::detail::exception& error) override {
        problem_ = "is not valid JSON (" + JsonSyntaxError(error, lastRead) + ")";
        return false;
    }

  private:
    bool Store(std::variant<int, float, std::string> value, const char* what) {
        if (depth_ == 0) return NotObject(what);
        values_.insert_or_assign(key_, std::move(value));
        return true;
    }
    bool Wrong(const char* what) {
        if (depth_ == 0) return NotObject(what);
        problem_ = "has key " + Quoted(key_) + " holding " + what + ", not an int, float or string";
        return false;
    }
    bool NotObject(const char* what) {
        problem_ = std::string("holds ") + what + ", not a JSON object";
        return false;
    }

    Values& values_;
    std::string key_;
    int depth_ = 0;
    std::string problem_;
};

enum class ReadResult { Ok, Missing, Damaged };

// Reads and checks one file; when Damaged, `problem` says what is wrong with it.
ReadResult ReadFile(const fs::path& path,
                    std::map<std::string, std::variant<int, float, std::string>>& values, std::string& text,
                    std::string& problem) {
    values.clear();
    // A device, a FIFO or a file of megabytes is not a save: it is the damaged-file case.
    switch (ReadRegularFile(path, PreferencesStore::kMaxFileBytes, text, problem)) {
        case FileRead::Ok:
            break;
        case FileRead::Missing:
            return ReadResult::Missing;
        default:
            return ReadResult::Damaged;
    }
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        problem = "is empty";
        return ReadResult::Damaged;
    }
    // What a crash can leave on some file systems; the parser would call it "end of input".
    if (text.find('\0') != std::string::npos) {
        problem =
            text.find_first_not_of('\0') == std::string::npos ? "is all NUL bytes" : "contains NUL bytes";
        return ReadResult::Damaged;
    }
    ValueReader reader(values);
    if (!Json::sax_parse(text, &reader)) {
        problem = reader.Problem().empty() ? "is not valid JSON" : reader.Problem();
        values.clear();
        return ReadResult::Damaged;
    }
    return ReadResult::Ok;
}

// Whole-file writes over every store of the process.
std::atomic<uint64_t> g_allWrites{0};

}  // namespace

uint64_t PreferencesStore::AllWrites() {
    return g_allWrites.load();
}

PreferencesStore::FileOps::FileOps()
    : open([](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }),
      write([](int fd, const void* data, size_t size) { return ::write(fd, data, size); }),
      fsync([](int fd) { return ::fsync(fd); }),
      close([](int fd) { return ::close(fd); }),
      rename([](const char* from, const char* to) { return ::rename(from, to); }),
      link([](const char* from, const char* to) { return ::link(from, to); }),
      unlink([](const char* path) { return ::unlink(path); }),
      fsyncDir([](const char* dir) {
          const int fd = ::open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
          if (fd < 0) return -1;
          const int result = ::fsync(fd);
          const int error = errno;
          ::close(fd);
          errno = error;
          return result;
      }) {}

PreferencesStore::FileOps& PreferencesStore::Ops() {
    static FileOps ops;
    return ops;
}

PreferencesStore::PreferencesStore(fs::path file) : file_(std::move(file)) {
    try {
        Load();
    } catch (const std::exception& error) {
        values_.clear();
        loadNote_ = "preferences file " + file_.string() + " could not be loaded (" + error.what() +
                    "); starting with empty preferences";
    } catch (...) {
        values_.clear();
        loadNote_ =
            "preferences file " + file_.string() + " could not be loaded; starting with empty preferences";
    }
    if (!loadNote_.empty()) Report(kWhere, loadNote_);
}

void PreferencesStore::Load() {
    if (file_.empty()) return;
    std::string text;
    std::string problem;
    switch (ReadFile(file_, values_, text, problem)) {
        case ReadResult::Ok:
            fileGood_ = true;
            goodText_ = std::move(text);
            return;
        case ReadResult::Missing:
            return;
        case ReadResult::Damaged:
            break;
    }
    // The file is damaged; it stays out of the backup (fileGood_ is false), and the backup, if
    // whole, is what the player gets.
    const fs::path backup = WithSuffix(file_, ".bak");
    std::string backupProblem;
    loadNote_ = "preferences file " + file_.string() + " " + problem;
    switch (ReadFile(backup, values_, text, backupProblem)) {
        case ReadResult::Ok:
            loadNote_ += "; loaded the backup " + backup.string() + " instead";
            return;
        case ReadResult::Missing:
            loadNote_ += "; there is no backup " + backup.string() + "; starting with empty preferences";
            return;
        case ReadResult::Damaged:
            loadNote_ += "; the backup " + backup.string() + " " + backupProblem +
                         " too; starting with empty preferences";
            return;
    }
}

int PreferencesStore::GetInt(const std::string& key, int fallback) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return fallback;
    const int* value = std::get_if<int>(&found->second);
    return value ? *value : fallback;
}

float PreferencesStore::GetFloat(const std::string& key, float fallback) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return fallback;
    const float* value = std::get_if<float>(&found->second);
    return value ? *value : fallback;
}

std::string PreferencesStore::GetString(const std::string& key, const std::string& fallback) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return fallback;
    const std::string* value = std::get_if<std::string>(&found->second);
    return value ? *value : fallback;
}

void PreferencesStore::Put(const std::string& key, Value value) {
    const auto found = values_.find(key);
    if (found != values_.end() && SameValue(found->second, value)) return;
    values_.insert_or_assign(key, std::move(value));
    changed_ = true;
}

void PreferencesStore::SetInt(const std::string& key, int value) {
    Put(key, value);
}

void PreferencesStore::SetFloat(const std::string& key, float value) {
    if (!std::isfinite(value)) {
        Report(kWhere, "refusing " + std::to_string(value) + " for key " + Quoted(key) +
                           ": only finite floats can be saved");
        return;
    }
    Put(key, value);
}

void PreferencesStore::SetString(const std::string& key, const std::string& value) {
    Put(key, value);
}

bool PreferencesStore::HasKey(const std::string& key) const {
    return values_.contains(key);
}

void PreferencesStore::DeleteKey(const std::string& key) {
    if (values_.erase(key) > 0) changed_ = true;
}

void PreferencesStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    changed_ = true;
}

std::string PreferencesStore::Serialize() const {
    // Written by hand around the library's string escaping, because the library prints a float's
    // double, and that is not always the float's shortest text. The layout is the library's own
    // pretty print: 2-space indent, keys sorted (the map's order).
    if (values_.empty()) return "{}\n";
    // Text that is not UTF-8 has no JSON form; it is saved with U+FFFD in place of the bad bytes
    // rather than failing the whole save.
    auto quoted = [](const std::string& text) {
        return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
    };
    std::string out = "{";
    const char* separator = "\n";
    for (const auto& [key, value] : values_) {
        out += separator;
        out += "  " + quoted(key) + ": ";
        if (const int* i = std::get_if<int>(&value)) {
            out += std::to_string(*i);
        } else if (const float* f = std::get_if<float>(&value)) {
            out += FloatText(*f);
        } else {
            out += quoted(std::get<std::string>(value));
        }
        separator = ",\n";
    }
    out += "\n}\n";
    return out;
}

bool PreferencesStore::Save() {
    if (!changed_) return true;
    if (file_.empty()) {
        changed_ = false;
        return true;
    }
    std::string error;
    bool saved = false;
    try {
        saved = SaveFile(error);
    } catch (const std::exception& exception) {
        error = exception.what();
    } catch (...) {
        error = "unknown error";
    }
    if (saved) {
        changed_ = false;
        saveError_.clear();
        retryPause_ = 0;
        return true;
    }
    // A failing disk fails every retry; say it once until a save gets through again.
    if (error != saveError_) Report(kWhere, "cannot save " + file_.string() + ": " + error);
    saveError_ = error;
    return false;
}

bool PreferencesStore::SaveIfDue(double now) {
    if (!changed_) return true;
    if (retryPause_ > 0 && now < retryAt_) return false;
    if (Save()) return true;
    retryPause_ = std::min(retryPause_ > 0 ? retryPause_ * 2 : kFirstRetryPause, kLongestRetryPause);
    retryAt_ = now + retryPause_;
    return false;
}

// Writes text to a fresh file at path and makes it durable. The name is cleared first and the file
// created exclusively: a leftover at path may be a hard link to the live file, and truncating it
// would wipe the very data the save protects.
bool PreferencesStore::WriteWhole(const fs::path& path, const std::string& text, std::string& error) const {
    FileOps& ops = Ops();
    auto fail = [&](const char* doing, int errorNumber) {
        error = std::string(doing) + " " + path.string() + ": " + ErrnoText(errorNumber);
        return false;
    };
    if (ops.unlink(path.c_str()) != 0 && errno != ENOENT) return fail("removing the old", errno);
    const int fd = ops.open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return fail("creating", errno);
    auto abandon = [&](const char* doing, int errorNumber, bool closeIt) {
        if (closeIt) ops.close(fd);
        ops.unlink(path.c_str());
        return fail(doing, errorNumber);
    };
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = ops.write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) return abandon("writing", errno, true);
        if (wrote == 0) return abandon("writing", ENOSPC, true);
        done += static_cast<size_t>(wrote);
    }
    if (ops.fsync(fd) != 0) return abandon("flushing", errno, true);
    // close can report a write error that only showed up now (network folders do this).
    if (ops.close(fd) != 0) return abandon("closing", errno, false);
    return true;
}

// Points the backup at the current file's generation with one rename, so at every instant the
// backup holds one whole generation. A hard link costs no copy; where the folder has no hard links
// the good text is written out instead.
bool PreferencesStore::RotateBackup(std::string& error) const {
    FileOps& ops = Ops();
    const fs::path backup = WithSuffix(file_, ".bak");
    const fs::path staged = WithSuffix(file_, ".bak.tmp");
    if (ops.unlink(staged.c_str()) != 0 && errno != ENOENT) {
        error = "removing " + staged.string() + ": " + ErrnoText(errno);
        return false;
    }
    if (ops.link(file_.c_str(), staged.c_str()) != 0 && !WriteWhole(staged, goodText_, error)) return false;
    if (ops.rename(staged.c_str(), backup.c_str()) != 0) {
        error = "renaming " + staged.string() + " to " + backup.string() + ": " + ErrnoText(errno);
        ops.unlink(staged.c_str());
        return false;
    }
    // Renaming one name of a file onto another name of the same file does nothing and leaves the
    // staging name behind; that happens when the last save stopped after its rotation.
    ops.unlink(staged.c_str());
    return true;
}

bool PreferencesStore::SaveFile(std::string& error) {
    FileOps& ops = Ops();
    const fs::path folder = file_.has_parent_path() ? file_.parent_path() : fs::path(".");
    std::error_code folderError;
    fs::create_directories(folder, folderError);
    if (folderError) {
        error = "creating the folder " + folder.string() + ": " + folderError.message();
        return false;
    }
    const std::string text = Serialize();
    // The last save put this very text in place and only the folder's flush failed: that is all
    // that is left to do (writing the file again would make the backup lose its generation).
    if (folderUnsynced_ && text == goodText_) return SyncFolder(folder, error);
    folderUnsynced_ = false;
    const fs::path staged = WithSuffix(file_, ".tmp");
    // A save takes these names: none may be a device or a FIFO (as root, --prefs /dev/null would
    // otherwise replace the system's /dev/null).
    std::vector<fs::path> taken = {staged, file_};
    if (fileGood_) taken.insert(taken.end(), {WithSuffix(file_, ".bak.tmp"), WithSuffix(file_, ".bak")});
    for (const fs::path& name : taken) {
        std::string problem;
        if (!MayReplace(name, problem)) {
            error = (name == file_ ? std::string("it") : name.string()) + " " + problem +
                    "; nothing is written over it";
            return false;
        }
    }
    if (!WriteWhole(staged, text, error)) return false;
    if (fileGood_ && !RotateBackup(error)) {
        ops.unlink(staged.c_str());
        return false;
    }
    if (ops.rename(staged.c_str(), file_.c_str()) != 0) {
        error = "renaming " + staged.string() + " to " + file_.string() + ": " + ErrnoText(errno);
        ops.unlink(staged.c_str());
        return false;
    }
    fileGood_ = true;
    goodText_ = text;
    ++writes_;
    ++g_allWrites;
    folderUnsynced_ = true;
    return SyncFolder(folder, error);
}

// Without this the renames may not survive a power cut. Some file systems cannot sync a folder
// (EINVAL); there is nothing more to do on those.
bool PreferencesStore::SyncFolder(const fs::path& folder, std::string& error) {
    if (Ops().fsyncDir(folder.c_str()) != 0 && errno != EINVAL) {
        error = "flushing the folder " + folder.string() + ": " + ErrnoText(errno);
        return false;
    }
    folderUnsynced_ = false;
    return true;
}

}  // namespace fm

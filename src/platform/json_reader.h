// The one reader for content files: JSON that people write by hand and the program must not trust.
//
// A file is parsed whole first; then the code that understands it walks the values with typed reads.
// Every value knows its path inside the file (`items[3].kind`), and every problem found on the way,
// a syntax error, a duplicate key, a value of the wrong type, a number out of range or not finite, a
// missing or unknown key, is collected with the file and that path instead of stopping at the first.
// The caller looks at the list when the walk is done and uses nothing from a file that has problems
// (or, where a fallback is sound, keeps the fallback of each value that was refused).
#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fm {

// One thing wrong in a content file.
struct ContentProblem {
    std::string file;  // as messages name it: "level_5.json"
    std::string path;  // inside the file: "items[3].kind"; empty for the file as a whole
    std::string what;  // "unknown kind \"Dragon\""

    // "level_5.json: items[3].kind: unknown kind "Dragon"".
    std::string Text() const;
    bool operator==(const ContentProblem&) const = default;
};
using ContentProblems = std::vector<ContentProblem>;

// Reports each problem through the game's one reporting function: "<file>: <path>: <what>".
void ReportProblems(const ContentProblems& problems);

// The range a number must lie in; both ends included unless said otherwise.
struct NumberRange {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    bool aboveMin = false;  // the minimum itself is refused: "more than 0"

    bool Holds(double v) const { return (aboveMin ? v > min : v >= min) && v <= max; }
    // "from 0 to 10", "more than 0", "at least 1", "at most 5"; empty when anything goes.
    std::string Describe() const;
};

class ContentFile;
class JsonObject;

// A value inside a content file, or the absence of one (a key that is not there).
// Reads of the wrong type note a problem at this value's path and give nothing.
class JsonValue {
  public:
    bool present() const { return value_ != nullptr; }
    const std::string& path() const { return path_; }
    ContentFile& file() const { return *file_; }
    // Notes a problem at this value's path.
    void Problem(std::string what) const;

    // "a number", "text", "a list", "an object", "true or false", "nothing (null)".
    std::string TypeName() const;
    bool IsNumber() const;
    bool IsText() const;
    bool IsList() const;
    bool IsObject() const;

    // A finite number within `range`; refused when a finite single-precision float cannot hold it.
    std::optional<float> Number(const NumberRange& range = {}) const;
    // A whole number within `range` (5 and 5.0 alike; 5.5 is refused).
    std::optional<int> Integer(const NumberRange& range = {}) const;
    std::optional<bool> Flag() const;
    std::optional<std::string> Text() const;
    // The entries of a list, with at least `minCount` and at most `maxCount` of them.
    std::optional<std::vector<JsonValue>> List(size_t minCount = 0,
                                               size_t maxCount = std::numeric_limits<size_t>::max()) const;
    std::optional<JsonObject> Object() const;

  private:
    friend class ContentFile;
    friend class JsonObject;
    JsonValue(ContentFile* file, const nlohmann::json* value, std::string path)
        : file_(file), value_(value), path_(std::move(path)) {}
    void WrongType(const char* wanted) const;

    ContentFile* file_;
    const nlohmann::json* value_;
    std::string path_;
};

// The members of an object, read by key. `Finish` notes every key that no read asked for, so a
// misspelt key is reported instead of silently ignored.
class JsonObject {
  public:
    // The value under `key`; not present when the object has no such key.
    JsonValue Get(std::string_view key);
    // The same, noting "missing" when the key is not there.
    JsonValue Require(std::string_view key);
    bool Has(std::string_view key) const;
    // Every key of the object, sorted (for a file whose keys are its content, as texts by key are).
    std::vector<std::string> Keys() const;
    // Notes each key not asked for: "unknown key", followed by `known` when given ("E_Base takes ...").
    void Finish(std::string_view known = {});
    const std::string& path() const { return self_.path(); }
    const JsonValue& self() const { return self_; }

  private:
    friend class JsonValue;
    explicit JsonObject(JsonValue self) : self_(std::move(self)) {}
    JsonValue self_;
    std::set<std::string, std::less<>> asked_;
};

// A parsed content file and the problems found in it so far.
class ContentFile {
  public:
    // Files larger than this are refused unread: content files are small, a huge one is a mistake.
    static constexpr size_t kMaxBytes = 4u << 20;
    // Lists and objects nested deeper than this are refused: content files nest a few levels at most.
    static constexpr size_t kMostNesting = 100;
    // Problems past this many are not listed, only said to follow: a file of a million bad entries costs
    // no more to read and report than one with a few.
    static constexpr size_t kMostProblems = 100;

    // Parses `text`; `name` is how messages call the file ("level_5.json").
    static ContentFile FromText(std::string_view text, std::string name);
    // Reads and parses `file`; `name` defaults to the file's path as given.
    static ContentFile FromDisk(const std::filesystem::path& file, std::string name = {});

    ContentFile(ContentFile&&) noexcept;
    ContentFile& operator=(ContentFile&&) noexcept;
    ~ContentFile();

    // False when the text could not be parsed at all (it cannot be read or is not JSON).
    bool parsed() const;
    // The whole document; not present when it could not be parsed.
    JsonValue root();
    const std::string& name() const { return name_; }

    void Problem(std::string path, std::string what);
    // False once the list is full: a caller may then skip putting a long path together.
    bool Listing() const { return problems_.size() < kMostProblems; }
    const ContentProblems& problems() const { return problems_; }
    bool ok() const { return problems_.empty(); }

  private:
    ContentFile();
    std::string name_;
    std::unique_ptr<nlohmann::json> root_;
    ContentProblems problems_;
};

// A number as messages write it: the shortest text that reads back as the same value ("0.1", "1e+39").
std::string NumberText(double v);
// `parent` + `key` as a path: "items[3]" + "kind" gives "items[3].kind"; odd keys are quoted.
std::string KeyPath(const std::string& parent, std::string_view key);

}  // namespace fm

#include "platform/json_reader.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <deque>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/files.h"
#include "platform/json_syntax.h"
#include "platform/number_text.h"
#include "platform/report.h"

namespace fm {

using Json = nlohmann::json;

namespace {

// Keys longer than a quote shows are quoted, so a path stays short however long a key is.
constexpr size_t kLongestPlainKey = 80;

bool PlainKey(std::string_view key) {
    if (key.empty() || key.size() > kLongestPlainKey || std::isdigit(static_cast<unsigned char>(key[0])))
        return false;
    for (char c : key)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// Builds the document as nlohmann's own DOM parser would, while knowing the path of every value, so
// that a key given twice in one object is reported where it is (the first one is kept).
class DocumentBuilder : public nlohmann::json_sax<Json> {
  public:
    explicit DocumentBuilder(ContentFile& file) : file_(file) {}

    Json root;
    std::string syntaxError;
    std::string syntaxPath;

    bool null() override { return Add(Json(nullptr)); }
    bool boolean(bool v) override { return Add(Json(v)); }
    bool number_integer(number_integer_t v) override { return Add(Json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Add(Json(v)); }
    bool number_float(number_float_t v, const string_t&) override { return Add(Json(v)); }
    bool string(string_t& v) override { return Add(Json(std::move(v))); }
    bool binary(binary_t&) override { return Add(Json(nullptr)); }
    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(string_t& k) override {
        key_ = k;
        duplicate_ = stack_.back().value->contains(k);
        if (duplicate_)
            file_.Problem(file_.Listing() ? NextPath() : "", "given twice (the first one is used)");
        return true;
    }

    bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& e) override {
        // A number too large for a double (1e999) stops the parser too; it is a value's problem, so it
        // is told at the value's path.
        if (e.id == 406) {
            syntaxPath = NextPath();
            syntaxError = (token.size() > 80 ? Quoted(token) : token) + " is not a finite number";
            return false;
        }
        syntaxError = JsonSyntaxError(e, token);
        return false;
    }

  private:
    // A list or object being filled. Each keeps only its own step from its parent, never its whole path:
    // a path is put together only for a problem, so memory stays in proportion to the file however deep
    // it nests.
    struct Level {
        Json* value;
        std::string key;   // its key in the parent object
        size_t index = 0;  // or its place in the parent list
    };

    // The path of `depth` levels of the stack, then of `key` or `index` in the last of them.
    std::string PathOf(size_t depth, const std::string& key, size_t index) const {
        std::string path;
        for (size_t i = 1; i <= depth; ++i) {
            const Level& parent = stack_[i - 1];
            const bool last = i == depth;
            const std::string& k = last ? key : stack_[i].key;
            const size_t at = last ? index : stack_[i].index;
            path = parent.value->is_array() ? path + "[" + std::to_string(at) + "]" : KeyPath(path, k);
        }
        return path;
    }
    // The path of the next value.
    std::string NextPath() const {
        if (stack_.empty()) return "";
        return PathOf(stack_.size(), key_, stack_.back().value->size());
    }

    // Where the next value goes.
    Json* Slot(Json&& v) {
        if (stack_.empty()) {
            root = std::move(v);
            return &root;
        }
        Json& top = *stack_.back().value;
        if (top.is_array()) {
            top.push_back(std::move(v));
            return &top.back();
        }
        if (duplicate_) {
            discarded_.push_back(std::move(v));
            return &discarded_.back();
        }
        Json& slot = top[key_];
        slot = std::move(v);
        return &slot;
    }
    bool Add(Json&& v) {
        Slot(std::move(v));
        return true;
    }
    bool Open(Json&& container) {
        if (stack_.size() >= ContentFile::kMostNesting) {
            syntaxError = "has lists and objects nested more than " +
                          std::to_string(ContentFile::kMostNesting) + " deep; it is not read";
            return false;
        }
        const bool inList = !stack_.empty() && stack_.back().value->is_array();
        Level level{nullptr, inList ? std::string() : key_, inList ? stack_.back().value->size() : 0};
        level.value = Slot(std::move(container));
        stack_.push_back(std::move(level));
        return true;
    }
    bool Close() {
        stack_.pop_back();
        return true;
    }

    ContentFile& file_;
    std::vector<Level> stack_;
    std::string key_;
    bool duplicate_ = false;
    std::deque<Json> discarded_;  // values of repeated keys; a deque keeps them in place while filled
};

std::string TooLarge() {
    return "is larger than " + SizeText(ContentFile::kMaxBytes) + "; it is not read";
}

const char* Plural(size_t n, const char* one, const char* many) {
    return n == 1 ? one : many;
}

}  // namespace

// ---- messages

std::string ContentProblem::Text() const {
    std::string out = file;
    out += ": ";
    if (!path.empty()) out += path + ": ";
    out += what;
    return out;
}

void ReportProblems(const ContentProblems& problems) {
    for (const ContentProblem& p : problems) Report(p.file, p.path.empty() ? p.what : p.path + ": " + p.what);
}

std::string NumberText(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "infinity" : "-infinity";
    char buffer[64];
    // Whole numbers as whoever wrote the file writes them: 100000, not 1e+05.
    if (std::fabs(v) < 1e15 && v == std::trunc(v)) {
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(v));
        return std::string(buffer, r.ptr);
    }
    const auto r = fm::ToChars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
}

std::string KeyPath(const std::string& parent, std::string_view key) {
    if (PlainKey(key)) return parent.empty() ? std::string(key) : parent + "." + std::string(key);
    return parent + "[" + Quoted(key) + "]";
}

std::string NumberRange::Describe() const {
    const bool low = std::isfinite(min), high = std::isfinite(max);
    if (low && high && !aboveMin) return "from " + NumberText(min) + " to " + NumberText(max);
    if (low && high) return "more than " + NumberText(min) + " and at most " + NumberText(max);
    if (low) return (aboveMin ? "more than " : "at least ") + NumberText(min);
    if (high) return "at most " + NumberText(max);
    return "";
}

// ---- values

void JsonValue::Problem(std::string what) const {
    file_->Problem(path_, std::move(what));
}

std::string JsonValue::TypeName() const {
    if (!value_) return "nothing";
    switch (value_->type()) {
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "text";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::boolean:
            return "true or false";
        default:
            return "null";
    }
}

bool JsonValue::IsNumber() const {
    return value_ && value_->is_number();
}
bool JsonValue::IsText() const {
    return value_ && value_->is_string();
}
bool JsonValue::IsList() const {
    return value_ && value_->is_array();
}
bool JsonValue::IsObject() const {
    return value_ && value_->is_object();
}

void JsonValue::WrongType(const char* wanted) const {
    std::string what = std::string("should be ") + wanted + ", not " + TypeName();
    if (value_ && value_->is_string()) what += " " + Quoted(value_->get_ref<const std::string&>());
    Problem(std::move(what));
}

std::optional<float> JsonValue::Number(const NumberRange& range) const {
    if (!value_) return std::nullopt;
    if (!value_->is_number()) {
        WrongType("a number");
        return std::nullopt;
    }
    const double v = value_->get<double>();
    if (!std::isfinite(v)) {
        Problem("is not a finite number");
        return std::nullopt;
    }
    if (!range.Holds(v)) {
        Problem(NumberText(v) + " is out of range (" + range.Describe() + ")");
        return std::nullopt;
    }
    if (std::fabs(v) > std::numeric_limits<float>::max()) {
        Problem(NumberText(v) + " is too large");
        return std::nullopt;
    }
    return static_cast<float>(v);
}

std::optional<int> JsonValue::Integer(const NumberRange& range) const {
    if (!value_) return std::nullopt;
    if (!value_->is_number()) {
        WrongType("a whole number");
        return std::nullopt;
    }
    const double v = value_->get<double>();
    if (!std::isfinite(v)) {
        Problem("is not a finite number");
        return std::nullopt;
    }
    if (v != std::trunc(v)) {
        Problem(NumberText(v) + " should be a whole number");
        return std::nullopt;
    }
    NumberRange r = range;
    r.min = std::max(r.min, static_cast<double>(std::numeric_limits<int>::min()));
    r.max = std::min(r.max, static_cast<double>(std::numeric_limits<int>::max()));
    if (!r.Holds(v)) {
        Problem(NumberText(v) + " is out of range (" + r.Describe() + ")");
        return std::nullopt;
    }
    return static_cast<int>(v);
}

std::optional<bool> JsonValue::Flag() const {
    if (!value_) return std::nullopt;
    if (!value_->is_boolean()) {
        WrongType("true or false");
        return std::nullopt;
    }
    return value_->get<bool>();
}

std::optional<std::string> JsonValue::Text() const {
    if (!value_) return std::nullopt;
    if (!value_->is_string()) {
        WrongType("text");
        return std::nullopt;
    }
    return value_->get<std::string>();
}

std::optional<std::vector<JsonValue>> JsonValue::List(size_t minCount, size_t maxCount) const {
    if (!value_) return std::nullopt;
    if (!value_->is_array()) {
        WrongType("a list");
        return std::nullopt;
    }
    const size_t n = value_->size();
    if (n < minCount || n > maxCount) {
        std::string want = minCount == maxCount ? std::to_string(minCount)
                           : n < minCount       ? "at least " + std::to_string(minCount)
                                                : "at most " + std::to_string(maxCount);
        Problem("has " + std::to_string(n) + Plural(n, " entry", " entries") + "; it should have " + want);
        return std::nullopt;
    }
    std::vector<JsonValue> out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i)
        out.push_back(JsonValue(file_, &(*value_)[i], path_ + "[" + std::to_string(i) + "]"));
    return out;
}

std::optional<JsonObject> JsonValue::Object() const {
    if (!value_) return std::nullopt;
    if (!value_->is_object()) {
        WrongType("an object");
        return std::nullopt;
    }
    return JsonObject(*this);
}

// ---- objects

JsonValue JsonObject::Get(std::string_view key) {
    asked_.emplace(key);
    const auto& members = self_.value_->get_ref<const Json::object_t&>();
    const auto it = members.find(std::string(key));
    return JsonValue(self_.file_, it == members.end() ? nullptr : &it->second, KeyPath(self_.path_, key));
}

JsonValue JsonObject::Require(std::string_view key) {
    JsonValue v = Get(key);
    if (!v.present()) v.Problem("missing");
    return v;
}

bool JsonObject::Has(std::string_view key) const {
    return self_.value_->contains(std::string(key));
}

std::vector<std::string> JsonObject::Keys() const {
    std::vector<std::string> out;
    for (const auto& [key, value] : self_.value_->items()) out.push_back(key);
    return out;
}

void JsonObject::Finish(std::string_view known) {
    for (const auto& [key, value] : self_.value_->items()) {
        if (asked_.count(key)) continue;
        std::string what = "unknown key";
        if (!known.empty()) what += " (" + std::string(known) + ")";
        self_.file_->Problem(KeyPath(self_.path_, key), std::move(what));
    }
}

// ---- files

ContentFile::ContentFile() = default;
ContentFile::ContentFile(ContentFile&&) noexcept = default;
ContentFile& ContentFile::operator=(ContentFile&&) noexcept = default;
ContentFile::~ContentFile() = default;

ContentFile ContentFile::FromText(std::string_view text, std::string name) {
    ContentFile f;
    f.name_ = std::move(name);
    if (text.size() > kMaxBytes) {
        f.Problem("", TooLarge());
        return f;
    }
    DocumentBuilder builder(f);
    if (!Json::sax_parse(text, &builder)) {
        f.Problem(builder.syntaxPath,
                  builder.syntaxError.empty() ? "is not valid JSON" : builder.syntaxError);
        return f;
    }
    f.root_ = std::make_unique<Json>(std::move(builder.root));
    return f;
}

ContentFile ContentFile::FromDisk(const std::filesystem::path& file, std::string name) {
    if (name.empty()) name = file.string();
    std::string text, problem;
    switch (ReadRegularFile(file, kMaxBytes, text, problem)) {
        case FileRead::Ok:
            return FromText(text, std::move(name));
        case FileRead::NotRegular:
        case FileRead::TooLarge:
            problem += "; it is not read";
            break;
        case FileRead::Missing:
        case FileRead::Unreadable:
            break;
    }
    ContentFile f;
    f.name_ = std::move(name);
    f.Problem("", std::move(problem));
    return f;
}

bool ContentFile::parsed() const {
    return root_ != nullptr;
}

JsonValue ContentFile::root() {
    return JsonValue(this, root_.get(), "");
}

void ContentFile::Problem(std::string path, std::string what) {
    if (Listing())
        problems_.push_back({name_, std::move(path), std::move(what)});
    else if (problems_.size() == kMostProblems)
        problems_.push_back(
            {name_, "",
             "more problems follow; only the first " + std::to_string(kMostProblems) + " are listed"});
}

}  // namespace fm

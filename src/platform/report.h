// One way to report a problem: a line on stderr, "<program>: <where>: <problem>". Tests capture them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fm {

// `where` names the file, object or part of the game the problem is in; `problem` says what is wrong
// and what happens now ("is missing; it stays silent").
void Report(std::string_view where, std::string_view problem);
// Reports, then stops the program: for misuse that no caller can recover from.
[[noreturn]] void Fatal(std::string_view where, std::string_view problem);

// The first part of every line; the application sets it once, at start-up.
void SetProgramName(std::string name);

// Text from outside (a name from a script, a key from a file) as a message quotes it: in double quotes,
// cut after `most` characters with "…", control bytes and bytes that are not UTF-8 written as escapes
// (\n, \x00), quotes and backslashes escaped. However long or odd the input, the message stays one
// short line and shows all of what it kept.
std::string Quoted(std::string_view text, size_t most = 80);

// While one lives, reports are kept in it instead of going to stderr (the innermost one, when nested).
// Fatal reports always reach stderr as well.
class ReportCapture {
  public:
    struct Entry {
        std::string where, problem;
    };
    ReportCapture();
    ~ReportCapture();
    ReportCapture(const ReportCapture&) = delete;
    ReportCapture& operator=(const ReportCapture&) = delete;

    const std::vector<Entry>& entries() const { return entries_; }
    // Every report as its line would read, joined by newlines.
    std::string text() const;
    // Some report's `where` or `problem` holds `part`.
    bool Has(std::string_view part) const;
    void Clear() { entries_.clear(); }

  private:
    friend void Report(std::string_view, std::string_view);
    std::vector<Entry> entries_;
    ReportCapture* outer_ = nullptr;
};

}  // namespace fm

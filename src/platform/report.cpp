/*
 * Turns a problem into one line of text and either writes it to stderr or keeps it in the
 * innermost live ReportCapture. The captures form a linked list: g_capture is the innermost and
 * outer_ leads to the one around it. One mutex guards that list, the program name and the writing,
 * and the helpers that build and write a line rely on their caller holding it. Quoted stands
 * apart: it touches no shared state and prepares outside text before it goes into a message.
 */
#include "platform/report.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace fm {

namespace {
std::mutex g_mutex;  // sound threads may report too
std::string g_program;
ReportCapture* g_capture = nullptr;

// Control bytes written as escapes, so a report is one line whatever a file name holds.
void AppendOneLine(std::string& line, std::string_view text) {
    for (const char c : text) {
        // Plain char may be signed; as unsigned, the bytes of UTF-8 text compare above 0x20 and
        // pass through unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            line += c;
            continue;
        }
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\x%02x", byte);
        line += escape;
    }
}

// Reads g_program without locking, because its callers already hold g_mutex and std::mutex must
// not be locked twice by one thread.
std::string Line(std::string_view where, std::string_view problem) {
    std::string line;
    if (!g_program.empty()) line.append(g_program).append(": ");
    if (!where.empty()) {
        AppendOneLine(line, where);
        line.append(": ");
    }
    AppendOneLine(line, problem);
    return line;
}

void Write(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

// The length of the UTF-8 sequence starting at text[at], or 0 when it is not one.
size_t Utf8Length(std::string_view text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t n = 0;
    char32_t least = 0;
    // 0xc0 and 0xc1 could only start overlong forms, and leads above 0xf4 only codes past
    // 0x10ffff, so neither is accepted.
    if (lead >= 0xc2 && lead <= 0xdf) {
        n = 2, least = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        n = 3, least = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        n = 4, least = 0x10000;
    } else {
        return 0;
    }
    if (at + n > text.size()) return 0;
    // Keeps the payload bits of the lead byte: five, four or three for n of 2, 3 or 4. E2 82 AC
    // gives 2, then 0x82, then 0x20ac.
    char32_t code = lead & (0xff >> (n + 1));
    for (size_t i = 1; i < n; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xc0) != 0x80) return 0;
        code = code << 6 | (next & 0x3f);
    }
    const bool surrogate = code >= 0xd800 && code <= 0xdfff;
    // `least` catches overlong forms: E0 80 80 decodes to 0, below 0x800, and is refused.
    return code < least || code > 0x10ffff || surrogate ? 0 : n;
}
}  // namespace

std::string Quoted(std::string_view text, size_t most) {
    std::string out = "\"";
    size_t shown = 0, at = 0;
    // `shown` counts characters while `at` counts bytes, so a whole UTF-8 sequence or one escape
    // uses up one of `most`, and a sequence is never cut in half.
    for (; at < text.size() && shown < most; ++shown) {
        const char c = text[at];
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            if (const size_t n = Utf8Length(text, at)) {
                out.append(text.substr(at, n));
                at += n;
                continue;
            }
        }
        // A byte that starts no valid sequence also gets here and is escaped alone; decoding tries
        // again at the byte after it.
        ++at;
        switch (c) {
            case '"':
                out += "\\\"";
                continue;
            case '\\':
                out += "\\\\";
                continue;
            case '\n':
                out += "\\n";
                continue;
            case '\t':
                out += "\\t";
                continue;
            case '\r':
                out += "\\r";
                continue;
            default:
                break;
        }
        if (byte < 0x20 || byte >= 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    out += "\"";
    // Input is left over only when the limit ended the loop: "abcd" with `most` 3 gives "abc" in
    // quotes, then the ellipsis.
    if (at < text.size()) out += "…";
    return out;
}

void SetProgramName(std::string name) {
    std::lock_guard lock(g_mutex);
    g_program = std::move(name);
}

void Report(std::string_view where, std::string_view problem) {
    std::lock_guard lock(g_mutex);
    if (g_capture) {
        g_capture->entries_.push_back({std::string(where), std::string(problem)});
        return;
    }
    // Written under the lock as one string, so lines from several threads do not mix.
    Write(Line(where, problem) + '\n');
}

// Writes straight to stderr without looking at g_capture, since a captured text would be lost with
// the process.
void Fatal(std::string_view where, std::string_view problem) {
    {
        std::lock_guard lock(g_mutex);
        Write(Line(where, problem) + '\n');
    }
    std::abort();
}

ReportCapture::ReportCapture() {
    std::lock_guard lock(g_mutex);
    outer_ = g_capture;
    g_capture = this;
}

ReportCapture::~ReportCapture() {
    std::lock_guard lock(g_mutex);
    // Captures end in the reverse order they began; one ended out of order still unhooks itself.
    ReportCapture** at = &g_capture;
    while (*at && *at != this) at = &(*at)->outer_;
    // `at` points at the link that holds this capture, be it g_capture or an inner one's outer_,
    // so one assignment unhooks it from either place.
    if (*at) *at = outer_;
}

std::string ReportCapture::text() const {
    std::lock_guard lock(g_mutex);
    std::string out;
    for (const Entry& e : entries_) out += Line(e.where, e.problem) + '\n';
    return out;
}

bool ReportCapture::Has(std::string_view part) const {
    std::lock_guard lock(g_mutex);
    for (const Entry& e : entries_)
        if (e.where.find(part) != std::string::npos || e.problem.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace fm

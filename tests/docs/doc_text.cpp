#include "doc_text.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace fm::docs {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string Trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

std::string FirstWord(const std::string& s) {
    std::stringstream in(s);
    std::string w;
    in >> w;
    return w;
}

// The first word of a string literal of code, when it reads as a program's name.
void TakeProgram(const std::string& literal, std::vector<std::string>& programs) {
    static const std::regex name("^[A-Za-z0-9_./+][A-Za-z0-9_./+-]*$");
    const std::string w = FirstWord(literal);
    if (!w.empty() && std::regex_match(w, name)) programs.push_back(w);
}

// A shell line without its comment: from a `#` at the start or after a blank, outside quotes.
std::string WithoutComment(const std::string& line) {
    char quote = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quote) {
            if (c == '\\' && quote == '"')
                ++i;
            else if (c == quote)
                quote = 0;
        } else if (c == '\\') {
            ++i;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
            return line.substr(0, i);
        }
    }
    return line;
}

const std::set<std::string>& Builtins() {
    static const std::set<std::string> words = {
        ".",       ":",       "[",       "[[",      "alias",    "bg",      "bind",      "break",    "builtin",
        "caller",  "cd",      "command", "compgen", "complete", "compopt", "continue",  "declare",  "dirs",
        "disown",  "echo",    "enable",  "eval",    "exit",     "export",  "false",     "fc",       "fg",
        "getopts", "hash",    "help",    "history", "jobs",     "kill",    "let",       "local",    "logout",
        "mapfile", "popd",    "printf",  "pushd",   "pwd",      "read",    "readarray", "readonly", "return",
        "set",     "shift",   "shopt",   "source",  "suspend",  "test",    "times",     "trap",     "true",
        "type",    "typeset", "ulimit",  "umask",   "unalias",  "unset",   "wait"};
    return words;
}

// Words after which the next word is still the program.
bool IsPrefix(const std::string& w) {
    static const std::set<std::string> words = {"!",    "exec", "sudo",  "env",   "time", "if",   "then",
                                                "else", "elif", "while", "until", "do",   "nice", "nohup"};
    return words.count(w) > 0;
}

// Words after which the rest of the simple command names no program.
bool IsKeyword(const std::string& w) {
    static const std::set<std::string> words = {"for",  "case", "in",       "esac",
                                                "done", "fi",   "function", "select"};
    return words.count(w) > 0;
}

bool IsAssignment(const std::string& w) {
    static const std::regex assignment("^[A-Za-z_][A-Za-z0-9_]*(\\[[^]]*\\])?\\+?=.*");
    return std::regex_match(w, assignment);
}

}  // namespace

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool IsCommandWord(const std::string& word, const fs::path& source) {
    static const std::set<std::string> programs = {"forward-march", "cmake",         "ctest",    "cpack",
                                                   "sudo",          "apt",           "apt-get",  "cd",
                                                   "taskset",       "/usr/bin/time", "xvfb-run", "git"};
    if (programs.count(word)) return true;
    if (word.empty() || word[0] == '/' || word.find('/') == std::string::npos || word.back() == '/')
        return false;
    if (word.rfind("build/", 0) == 0)
        return fs::path(word).filename().string().find('.') == std::string::npos;
    const fs::path file = source / word;
    return fs::is_regular_file(file) && access(file.c_str(), X_OK) == 0;
}

std::vector<Command> CommandsOf(const std::string& markdown, const std::string& file, const fs::path& source,
                                std::vector<std::string>& problems) {
    std::vector<Command> out;
    const std::vector<std::string> lines = Lines(markdown);
    bool fenced = false, firstSeen = false;
    std::string language, pending;
    size_t pendingLine = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string where = file + ":" + std::to_string(i + 1);
        const std::string trimmed = Trimmed(lines[i]);
        if (trimmed.rfind("```", 0) == 0) {
            fenced = !fenced;
            language = fenced ? Trimmed(trimmed.substr(3)) : "";
            firstSeen = false;
            continue;
        }
        if (fenced) {
            if (language == "sh") {
                if (pending.empty()) pendingLine = i + 1;
                const std::string line = pending + (pending.empty() ? lines[i] : Trimmed(lines[i]));
                const std::string t = Trimmed(WithoutComment(line));
                if (!t.empty() && t.back() == '\\') {
                    pending = Trimmed(t.substr(0, t.size() - 1)) + " ";
                    continue;
                }
                pending.clear();
                if (!t.empty()) out.push_back({t, file + ":" + std::to_string(pendingLine)});
            } else if (language.empty() && !firstSeen && !trimmed.empty()) {
                firstSeen = true;
                if (IsCommandWord(FirstWord(trimmed), source))
                    problems.push_back(where +
                                       ": a command in a block with no language: mark the block ```sh");
            }
            continue;
        }
        // Inline code: `...`, not ``...``.
        for (size_t at = 0; (at = lines[i].find('`', at)) != std::string::npos;) {
            if (lines[i].compare(at, 2, "``") == 0) {
                at = lines[i].find("``", at + 2);
                if (at == std::string::npos) break;
                at += 2;
                continue;
            }
            const size_t end = lines[i].find('`', at + 1);
            if (end == std::string::npos) break;
            std::string span = lines[i].substr(at + 1, end - at - 1);
            for (size_t p; (p = span.find("\\|")) != std::string::npos;) span.replace(p, 2, "|");
            span = Trimmed(span);
            if (IsCommandWord(FirstWord(span), source)) out.push_back({span, where});
            at = end + 1;
        }
    }
    return out;
}

std::vector<Command> DocumentedCommands(const fs::path& source, std::vector<std::string>& problems) {
    std::vector<fs::path> files = {source / "README.md"};
    std::vector<fs::path> docs;
    for (const auto& e : fs::directory_iterator(source / "docs"))
        if (e.path().extension() == ".md") docs.push_back(e.path());
    std::sort(docs.begin(), docs.end());
    files.insert(files.end(), docs.begin(), docs.end());

    std::vector<Command> all;
    std::set<std::string> seen;
    for (const fs::path& f : files)
        for (Command& c : CommandsOf(ReadFile(f), fs::relative(f, source).string(), source, problems))
            if (seen.insert(c.text).second) all.push_back(std::move(c));
    return all;
}

std::vector<std::string> ProgramsOfShell(const std::string& text) {
    std::vector<std::string> programs;
    // Here-documents are data: their lines name no program.
    std::string code;
    std::string heredocEnd;
    bool stripTabs = false;
    static const std::regex heredoc("<<(-?)[ \t]*['\"]?([A-Za-z_][A-Za-z0-9_]*)['\"]?");
    for (const std::string& line : Lines(text)) {
        if (!heredocEnd.empty()) {
            if ((stripTabs ? Trimmed(line) : line) == heredocEnd) heredocEnd.clear();
            continue;
        }
        const std::string bare = WithoutComment(line);
        code += bare + "\n";
        std::smatch m;
        if (std::regex_search(bare, m, heredoc)) {
            heredocEnd = m[2];
            stripTabs = m[1] == "-";
        }
    }

    // One pass over the characters: quotes, command substitutions and the words at the start of commands.
    enum class In { Code, Double, Single };
    std::vector<In> stack = {In::Code};
    std::vector<bool> resume;  // whether a program came next where each substitution opened
    bool start = true, skipNext = false;
    std::string word;
    auto finish = [&]() {
        if (word.empty()) return;
        std::string w;
        for (char c : word)
            if (c != '"' && c != '\'') w += c;
        const std::string raw = word;
        word.clear();
        if (!start) return;
        if (skipNext) {
            skipNext = false;
            return;
        }
        if (std::regex_match(raw, std::regex("^[0-9]*(>>?|<|&>|>&|<<<?)$"))) {
            skipNext = true;  // a redirection: the next word is its file
            return;
        }
        if (std::regex_match(raw, std::regex("^[0-9]*(>|<|&>).*"))) return;
        if (IsAssignment(raw) || IsPrefix(w)) return;
        start = false;
        if (IsKeyword(w) || Builtins().count(w) || w.empty() || w[0] == '$' || w[0] == '-') return;
        if (!std::regex_match(w, std::regex("^[A-Za-z0-9_./+-]+$"))) return;
        programs.push_back(w);
    };
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        const In in = stack.back();
        if (in == In::Single) {
            if (c == '\'') stack.pop_back();
            word += c;
            continue;
        }
        if (in == In::Double) {
            if (c == '\\') {
                word += c;
                if (i + 1 < code.size()) word += code[++i];
            } else if (c == '"') {
                stack.pop_back();
                word += c;
            } else if (c == '$' && i + 1 < code.size() && code[i + 1] == '(') {
                ++i;
                resume.push_back(start);
                stack.push_back(In::Code);
                word.clear();
                start = true;
            } else {
                word += c;
            }
            continue;
        }
        if (c == '\\') {
            if (i + 1 < code.size() && code[i + 1] == '\n') {
                ++i;
                continue;
            }
            word += c;
            if (i + 1 < code.size()) word += code[++i];
        } else if (c == '\'') {
            stack.push_back(In::Single);
            word += c;
        } else if (c == '"') {
            stack.push_back(In::Double);
            word += c;
        } else if ((c == '$' || c == '<' || c == '>') && i + 1 < code.size() && code[i + 1] == '(') {
            // $(...) and the process substitutions <(...), >(...)
            finish();
            ++i;
            resume.push_back(start);
            stack.push_back(In::Code);
            start = true;
        } else if (c == ')') {
            finish();
            if (stack.size() > 1) {
                stack.pop_back();
                start = resume.back();
                resume.pop_back();
            } else {
                start = true;  // a subshell's end, or a `case` pattern's
            }
        } else if (c == ';' || c == '&' || c == '|' || c == '(' || c == '{' || c == '}' || c == '\n' ||
                   c == '`') {
            finish();
            start = true;
            skipNext = false;
        } else if (c == ' ' || c == '\t') {
            finish();
        } else {
            word += c;
        }
    }
    finish();
    return programs;
}

std::vector<std::string> ProgramsOfCpp(const std::string& text) {
    std::vector<std::string> programs;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            i = text.find('\n', i);
            if (i == std::string::npos) break;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            i = text.find("*/", i + 2);
            if (i == std::string::npos) break;
            ++i;
        } else if (c == '\'') {
            // A digit separator (40'000), or a character literal, in which '"' must not open a string.
            if (i > 0 && std::isalnum(static_cast<unsigned char>(text[i - 1]))) continue;
            i += text[i + 1] == '\\' ? 3 : 2;
        } else if (c == 'R' && i + 1 < text.size() && text[i + 1] == '"' &&
                   (i == 0 ||
                    !(std::isalnum(static_cast<unsigned char>(text[i - 1])) || text[i - 1] == '_'))) {
            // A raw string holds data (JSON, scripts of the game): skip it whole.
            const size_t open = text.find('(', i);
            if (open == std::string::npos) break;
            const std::string close = ")" + text.substr(i + 2, open - i - 2) + "\"";
            i = text.find(close, open);
            if (i == std::string::npos) break;
            i += close.size() - 1;
        } else if (c == '"') {
            const bool subscript = i > 0 && text[i - 1] == '[';  // j["look"]: a key, never a command
            std::string literal;
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\' && i + 1 < text.size()) ++i;
                literal += text[i];
            }
            if (subscript && i + 1 < text.size() && text[i + 1] == ']') continue;
            TakeProgram(literal, programs);
        }
    }
    return programs;
}

std::vector<std::string> ProgramsOfJs(const std::string& text) {
    std::vector<std::string> programs;
    char last = '(';  // the last character of code that is not a blank: whether a '/' opens a regex
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            i = text.find('\n', i);
            if (i == std::string::npos) break;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            i = text.find("*/", i + 2);
            if (i == std::string::npos) break;
            ++i;
        } else if (c == '/' && std::string("(,=:[!&|?{};").find(last) != std::string::npos) {
            // A regular expression: to its closing '/', past escapes and [classes].
            bool inClass = false;
            for (++i; i < text.size() && (inClass || text[i] != '/') && text[i] != '\n'; ++i) {
                if (text[i] == '\\')
                    ++i;
                else if (text[i] == '[')
                    inClass = true;
                else if (text[i] == ']')
                    inClass = false;
            }
            last = 'x';
        } else if (c == '\'' || c == '"' || c == '`') {
            std::string literal;
            bool cut = false;  // a template's text ends at its first ${
            for (++i; i < text.size() && text[i] != c; ++i) {
                if (text[i] == '\\' && i + 1 < text.size()) {
                    literal += text[++i];
                } else if (c == '`' && text[i] == '$' && i + 1 < text.size() && text[i + 1] == '{') {
                    cut = true;
                    for (int depth = 0; i < text.size(); ++i) {
                        if (text[i] == '{') ++depth;
                        if (text[i] == '}' && --depth == 0) break;
                    }
                } else if (!cut) {
                    literal += text[i];
                }
            }
            TakeProgram(literal, programs);
            last = 'x';
        } else if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
            last = c;
        }
    }
    return programs;
}

std::vector<std::string> ProgramsOfCmake(const std::string& text) {
    std::vector<std::string> programs;
    static const std::regex command("\\bCOMMAND\\s+\"?([^\\s\")]+)");
    static const std::regex find("find_program\\s*\\(\\s*\\w+\\s+(NAMES\\s+)?([^)]*)\\)");
    for (std::sregex_iterator m(text.begin(), text.end(), command), end; m != end; ++m) {
        const std::string w = (*m)[1];
        if (w.find("${") == std::string::npos && w.find("$<") == std::string::npos) programs.push_back(w);
    }
    for (std::sregex_iterator m(text.begin(), text.end(), find), end; m != end; ++m) {
        std::stringstream words((*m)[2].str());
        for (std::string w; words >> w;) {
            if (std::regex_match(w, std::regex("^[A-Z_]+$"))) break;  // PATHS, HINTS, REQUIRED ...
            programs.push_back(w);
        }
    }
    return programs;
}

std::vector<std::string> ImportsOfPython(const std::string& text) {
    std::vector<std::string> modules;
    static const std::regex import("^\\s*import\\s+(.+)$"),
        from("^\\s*from\\s+([A-Za-z_]\\w*)[\\w.]*\\s+import\\b");
    for (const std::string& line : Lines(text)) {
        std::smatch m;
        if (std::regex_search(line, m, from)) {
            modules.push_back(m[1]);
        } else if (std::regex_search(line, m, import)) {
            std::stringstream names(m[1].str());
            for (std::string name; std::getline(names, name, ',');) {
                const std::string w = FirstWord(name);
                modules.push_back(w.substr(0, w.find('.')));
            }
        }
    }
    return modules;
}

}  // namespace fm::docs

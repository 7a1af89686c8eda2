// What the documentation and the scripts ask a machine to run: the commands written in README.md and
// docs/, and the programs that the tests, the scripts and those commands call.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace fm::docs {

struct Command {
    std::string text;   // as written, its comment taken off
    std::string where;  // "README.md:14"
};

// The commands of one Markdown text: every line of a ```sh block (a line ending in "\" goes on on the
// next), and every inline `code` whose first word is a command word (below). A block with no language
// that starts with a command is a mistake, reported in `problems`: commands go in ```sh blocks.
std::vector<Command> CommandsOf(const std::string& markdown, const std::string& file,
                                const std::filesystem::path& source, std::vector<std::string>& problems);

// The commands of README.md and every docs/*.md under `source`, each text once (where it first appears).
std::vector<Command> DocumentedCommands(const std::filesystem::path& source,
                                        std::vector<std::string>& problems);

// True when `word` starts a command: a program the docs run (forward-march, cmake, cpack, apt-get, sudo,
// ...), an executable file of the source tree (scripts/play), or something built in build/.
bool IsCommandWord(const std::string& word, const std::filesystem::path& source);

// The words of a shell text that stand where a program is named: the first word of each simple command,
// past assignments, `exec`, `sudo`, `env`, `!`, `time` and the keywords. Shell builtins are left out.
std::vector<std::string> ProgramsOfShell(const std::string& text);

// The first word of each string literal of a C++ text: an argv's program ({"xdotool", ...}) or a command
// line ("readelf -d ").
std::vector<std::string> ProgramsOfCpp(const std::string& text);

// The first word of each string literal of a JavaScript text run by node: the programs it spawns
// (execFileSync('sh', ...), a list of names to look for), as in C++. Regular expressions and the code
// inside a template's ${...} are skipped.
std::vector<std::string> ProgramsOfJs(const std::string& text);

// The program after each COMMAND of a CMake text, and the NAMES of each find_program.
std::vector<std::string> ProgramsOfCmake(const std::string& text);

// The top-level modules a Python text imports.
std::vector<std::string> ImportsOfPython(const std::string& text);

std::string ReadFile(const std::filesystem::path& path);

}  // namespace fm::docs

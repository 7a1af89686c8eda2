// scripts/packages against what is called: every program that the tests, the benchmarks, the scripts and
// the documented commands run, and every module tools/balance imports, must come from a package that
// scripts/packages names, from a package one of those depends on, or from what every fresh Debian has
// (its essential packages, apt, git and ca-certificates). A tool found on this machine but missing there
// fails here, before a fresh machine fails on it. The packages marked "web" are installed only for the web
// build (scripts/deps --web, which scripts/web and scripts/test run): what the rest calls comes from the
// others.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "doc_text.h"

namespace {

namespace fs = std::filesystem;
using namespace fm::docs;

const fs::path kSource = FM_SOURCE_DIR;

// Words of the tests that name a program only by chance: they are never run.
const std::map<std::string, std::string> kNotCalls = {
    {"red", "a colour in the names of the drawing tests' cases"},
};

// Programs that a called program runs in its turn.
const std::map<std::string, std::vector<std::string>> kCalledBy = {
    {"cpack", {"file", "dpkg-shlibdeps", "strip"}},  // the .deb's library dependencies, its stripped binary
    {"xvfb-run", {"xauth"}},
    {"dpkg-source", {"xz", "patch"}},  // Debian's source packages of the web build's libraries
};

std::string Output(const std::string& command) {
    std::string text;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return text;
    std::array<char, 4096> buf;
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) text.append(buf.data(), n);
    pclose(p);
    return text;
}

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The packages scripts/deps installs: `all` with --web, `native` without; a line of another shape is a
// problem, as scripts/deps refuses it.
struct Lists {
    std::set<std::string> all, native;
    std::vector<std::string> problems;
};
Lists Listed() {
    Lists out;
    std::stringstream lines(ReadFile(kSource / "scripts" / "packages"));
    int n = 0;
    for (std::string line; std::getline(lines, line);) {
        ++n;
        std::stringstream words(line.substr(0, line.find('#')));
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.size() == 1) {
            out.all.insert(w[0]);
            out.native.insert(w[0]);
        } else if (w.size() == 2 && w[0] == "web") {
            out.all.insert(w[1]);
        } else if (!w.empty()) {
            out.problems.push_back("scripts/packages:" + std::to_string(n) +
                                   ": one package a line, or \"web NAME\": " + line);
        }
    }
    return out;
}

// Whether a file runs only once scripts/deps --web has: the web build's own (a folder named web, scripts/web)
// and the test command, which asks for them.
bool WebOnly(const std::string& where) {
    if (where == "scripts/web" || where == "scripts/test") return true;
    for (const auto& part : fs::path(where))
        if (part == "web") return true;
    return false;
}

// What a fresh root with the listed packages has: from the essential packages, apt, git, ca-certificates
// and the listed ones, everything their Depends and Pre-Depends bring, as this machine resolved them.
std::set<std::string> Brought(const std::set<std::string>& listed) {
    struct Installed {
        bool essential = false;
        std::string depends;
    };
    std::map<std::string, Installed> installed;
    std::map<std::string, std::string> provider;
    std::stringstream rows(
        Output("dpkg-query -W -f='${db:Status-Status}\\t${Package}\\t${Essential}\\t${Pre-Depends}, "
               "${Depends}\\t${Provides}\\n'"));
    for (std::string row; std::getline(rows, row);) {
        std::stringstream cells(row);
        std::string status, name, essential, depends, provides;
        std::getline(cells, status, '\t');
        std::getline(cells, name, '\t');
        std::getline(cells, essential, '\t');
        std::getline(cells, depends, '\t');
        std::getline(cells, provides, '\t');
        if (status != "installed") continue;
        installed[name] = {essential == "yes", depends};
        std::stringstream virtuals(provides);
        for (std::string v; std::getline(virtuals, v, ',');) {
            std::stringstream w(v);
            std::string word;
            if (w >> word) provider.emplace(word, name);
        }
    }
    auto real = [&](std::string name) -> std::string {
        name = name.substr(0, name.find(':'));  // python3:any
        if (installed.count(name)) return name;
        const auto p = provider.find(name);
        return p == provider.end() ? "" : p->second;
    };
    std::vector<std::string> todo = {"apt", "git", "ca-certificates"};
    for (const auto& [name, i] : installed)
        if (i.essential) todo.push_back(name);
    todo.insert(todo.end(), listed.begin(), listed.end());
    std::set<std::string> brought;
    while (!todo.empty()) {
        const std::string name = real(todo.back());
        todo.pop_back();
        if (name.empty() || !brought.insert(name).second) continue;
        std::stringstream items(installed[name].depends);
        for (std::string item; std::getline(items, item, ',');) {
            // Of "a | b", the first that is installed, as apt would have chosen.
            std::stringstream choices(item);
            for (std::string choice; std::getline(choices, choice, '|');) {
                std::stringstream w(choice);
                std::string word;
                if (w >> word && !real(word).empty()) {
                    todo.push_back(word);
                    break;
                }
            }
        }
    }
    return brought;
}

// The installed file that running `program` starts, as dpkg knows it ("" when this machine has none).
std::string Located(const std::string& program) {
    std::vector<fs::path> candidates;
    if (program[0] == '/') {
        candidates.push_back(program);
    } else {
        for (const char* dir :
             {"/usr/local/sbin", "/usr/local/bin", "/usr/sbin", "/usr/bin", "/sbin", "/bin"})
            candidates.push_back(fs::path(dir) / program);
    }
    for (const fs::path& c : candidates)
        if (access(c.c_str(), X_OK) == 0 && fs::is_regular_file(c)) return c.string();
    return "";
}

// The package each file is from, by one question to dpkg: the path as given, its other name on a merged
// /usr, then the file a link (an alternative) leads to. A file of no package is left out.
std::map<std::string, std::string> Owners(const std::set<std::string>& files) {
    auto otherName = [](const std::string& f) { return f.rfind("/usr/", 0) == 0 ? f.substr(4) : "/usr" + f; };
    std::map<std::string, std::vector<std::string>> names;
    std::string question;
    for (const std::string& f : files) {
        std::vector<std::string>& n = names[f];
        n = {f, otherName(f)};
        std::error_code ec;
        const std::string target = fs::canonical(f, ec).string();
        if (!ec && target != f) n.insert(n.end(), {target, otherName(target)});
        for (const std::string& name : n) question += " " + Quote(name);
    }
    std::map<std::string, std::string> package;  // of each name dpkg knows
    std::stringstream lines(Output("dpkg -S" + question + " 2>/dev/null"));
    for (std::string line; std::getline(lines, line);) {
        const size_t colon = line.find(": ");
        if (line.rfind("diversion ", 0) == 0 || colon == std::string::npos) continue;
        package.emplace(line.substr(colon + 2), line.substr(0, line.find_first_of(",:")));
    }
    std::map<std::string, std::string> owners;
    for (const auto& [file, n] : names)
        for (const std::string& name : n)
            if (package.count(name)) {
                owners[file] = package[name];
                break;
            }
    return owners;
}

// Where each program is called ("a.cpp, b.sh"), from every file that the test command or a documented
// command runs; in `native` the programs that something outside the web build calls.
std::map<std::string, std::string> Calls(std::map<std::string, std::string>& imports,
                                         std::set<std::string>& native) {
    std::map<std::string, std::string> calls;
    auto add = [&](const std::vector<std::string>& programs, const std::string& where, bool web) {
        for (const std::string& p : programs) {
            std::string& w = calls[p];
            if (w.find(where) == std::string::npos) w += (w.empty() ? "" : ", ") + where;
            if (!web) native.insert(p);
        }
    };
    auto scanScript = [&](const fs::path& file) {
        const std::string text = ReadFile(file), where = fs::relative(file, kSource).string();
        if (text.rfind("#!", 0) != 0) return;
        std::stringstream shebang(text.substr(2, text.find('\n') - 2));
        std::string interpreter, next;
        shebang >> interpreter >> next;
        const std::string name = fs::path(interpreter).filename() == "env" ? next : interpreter;
        add({name}, where, WebOnly(where));
        if (name.find("python") != std::string::npos) {
            for (const std::string& m : ImportsOfPython(text)) imports.emplace(m, where);
        } else if (name.find("node") != std::string::npos) {
            add(ProgramsOfJs(text), where, WebOnly(where));
        } else {
            add(ProgramsOfShell(text), where, WebOnly(where));
        }
    };
    for (const char* tree : {"tests", "bench", "tools", "dist"}) {
        for (const auto& e : fs::recursive_directory_iterator(kSource / tree)) {
            if (!e.is_regular_file()) continue;
            const fs::path& f = e.path();
            const std::string ext = f.extension().string(), where = fs::relative(f, kSource).string();
            const bool web = WebOnly(where);
            if (f.filename() == "CMakeLists.txt" || ext == ".cmake") {
                add(ProgramsOfCmake(ReadFile(f)), where, web);
            } else if (where == "tests/docs/packages_test.cpp") {
                continue;  // this file: the programs it names are what it looks for, not calls
            } else if ((ext == ".cpp" || ext == ".h") && std::string(tree) != "tools") {
                add(ProgramsOfCpp(ReadFile(f)), where, web);  // the tools' own sources run nothing
            } else if (ext == ".js" && std::string(tree) != "dist") {
                add(ProgramsOfJs(ReadFile(f)), where, web);  // run by node (dist's run in the page)
            } else if (ext.empty() && access(f.c_str(), X_OK) == 0) {
                scanScript(f);
            }
        }
    }
    // The scripts a developer runs, but not the ones that make the fresh root: those run on the machine.
    for (const auto& e : fs::directory_iterator(kSource / "scripts"))
        if (e.path().filename() != "fresh-test" && access(e.path().c_str(), X_OK) == 0) scanScript(e.path());
    add(ProgramsOfCmake(ReadFile(kSource / "CMakeLists.txt")), "CMakeLists.txt", false);

    std::vector<std::string> problems;
    for (const Command& c : DocumentedCommands(kSource, problems)) {
        const std::string first = c.text.substr(0, c.text.find(' '));
        add(ProgramsOfShell(c.text), c.where, WebOnly(first));
    }
    for (bool more = true; more;) {
        more = false;
        for (const auto& [caller, called] : kCalledBy)
            if (calls.count(caller))
                for (const std::string& p : called)
                    if (calls[p].find(caller) == std::string::npos ||
                        (native.count(caller) && !native.count(p))) {
                        if (calls[p].find(caller) == std::string::npos)
                            calls[p] += (calls[p].empty() ? "" : ", ") + caller + " (" + calls[caller] + ")";
                        if (native.count(caller)) native.insert(p);
                        more = true;
                    }
    }
    return calls;
}

TEST(Packages, EveryProgramCalledComesFromAListedPackage) {
    const Lists listed = Listed();
    for (const std::string& p : listed.problems) ADD_FAILURE() << p;
    for (const std::string& p : listed.all) {
        const std::string status = Output("dpkg-query -W -f='${db:Status-Status}' " + Quote(p) + " 2>&1");
        EXPECT_EQ(status, "installed")
            << "scripts/packages names " << p << ", which is not installed: run scripts/deps --web";
    }
    const std::set<std::string> brought = Brought(listed.all), broughtNative = Brought(listed.native);
    ASSERT_TRUE(brought.count("dpkg") && brought.count("cmake")) << "dpkg-query gave no packages";
    ASSERT_TRUE(brought.count("nodejs") && !broughtNative.count("chromium"))
        << "the web packages are not told apart";

    std::map<std::string, std::string> imports;
    std::set<std::string> native;
    const std::map<std::string, std::string> calls = Calls(imports, native);
    for (const char* sure : {"Xvfb", "xdotool", "readelf", "dpkg-deb", "cmake", "cpack", "file", "awk",
                             "emcc", "node", "chromium", "oggenc", "dpkg-source", "xz", "patch", "apt-get"})
        EXPECT_TRUE(calls.count(sure)) << sure << " is called, but the scan did not find it";
    for (const char* webOnly : {"emcc", "chromium", "oggenc"})
        EXPECT_FALSE(native.count(webOnly))
            << webOnly << " is the web build's alone, but counts as called outside it";
    EXPECT_TRUE(native.count("Xvfb") && native.count("cpack"))
        << "the native build's calls count as the web's";
    EXPECT_TRUE(imports.count("matplotlib")) << "tools/balance draws with matplotlib";

    std::map<std::string, std::string> located;  // program: its file
    for (const auto& [program, where] : calls) {
        const std::string file = Located(program);
        // Not on this machine: whatever calls it fails or skips here, and says so.
        if (!kNotCalls.count(program) && !file.empty()) located[program] = file;
    }
    std::set<std::string> files;
    for (const auto& [program, file] : located) files.insert(file);

    // The modules tools/balance imports, from the interpreter its first line names.
    std::string names;
    for (const auto& [module, where] : imports) names += " " + Quote(module);
    std::stringstream found(
        Output("/usr/bin/python3 -c 'import importlib.util, sys\n"
               "for n in sys.argv[1:]:\n"
               "    s = importlib.util.find_spec(n)\n"
               "    print(n, s.origin if s and s.origin else \"-\")'" +
               names + " 2>&1"));
    std::map<std::string, std::string> origins;
    for (std::string line; std::getline(found, line);) {
        std::stringstream words(line);
        std::string module, origin;
        words >> module >> origin;
        if (!imports.count(module)) continue;
        origins[module] = origin;
        if (origin.size() > 1 && origin[0] == '/') files.insert(origin);
    }
    const std::map<std::string, std::string> owners = Owners(files);

    for (const auto& [program, file] : located) {
        const std::string& where = calls.at(program);
        const auto owned = owners.find(file);
        if (owned == owners.end()) {
            ADD_FAILURE() << where << " calls " << program << " (" << file
                          << "), which no Debian package installed: a fresh machine lacks it";
            continue;
        }
        EXPECT_TRUE(brought.count(owned->second))
            << where << " calls " << program << " (" << file << ") from " << owned->second << ": add "
            << owned->second << " to scripts/packages";
        EXPECT_TRUE(!native.count(program) || !brought.count(owned->second) ||
                    broughtNative.count(owned->second))
            << where << " calls " << program << " (" << file << ") from " << owned->second
            << ", a package that scripts/packages marks \"web\" and so installs only with --web, which not "
               "everything that calls it runs after: take the \"web\" off its line";
    }

    for (const auto& [module, where] : imports) {
        const auto o = origins.find(module);
        if (o == origins.end()) {
            ADD_FAILURE() << "/usr/bin/python3 gave no answer for " << module << ":\n" << found.str();
            continue;
        }
        if (o->second == "built-in" || o->second == "frozen") continue;
        const auto owned = owners.find(o->second);
        EXPECT_TRUE(o->second != "-" && owned != owners.end() && broughtNative.count(owned->second))
            << where << " imports " << module << " (" << (o->second == "-" ? "not installed" : o->second)
            << (owned == owners.end() ? "" : ", from " + owned->second)
            << "): add its package to scripts/packages";
    }
}

}  // namespace

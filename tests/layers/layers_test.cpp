// The layers of the source: every #include "folder/..." in src/ makes the including folder depend on that
// folder. The game's scripts (core, audio, battle, enemies, abilities, menus, ads) never include the
// content, the bot or the application; and the folders' dependencies have no circle, so each folder can
// be read, built and tested on what lies below it. A script that must call up does it through what the
// layer above sets (a hook, a named operation, a pointer content wires): docs/architecture.md, "Layers".
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One include of another folder: where it is written.
struct Include {
    std::string file;  // "battle/player.cpp"
    int line = 0;
    std::string folder;  // the folder it names: "enemies"
};

// Folder -> the folders it includes, each with its first include as the example.
using Graph = std::map<std::string, std::map<std::string, Include>>;

// The top folder of a path inside src/: "platform/sdl/sdl_draw.cpp" is in "platform".
std::string TopFolder(const fs::path& relative) {
    return relative.begin()->string();
}

std::vector<Include> IncludesUnder(const fs::path& src) {
    static const std::regex kInclude(R"re(^\s*#\s*include\s*"([a-z_]+)/)re");
    std::vector<Include> out;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const fs::path relative = fs::relative(entry.path(), src);
        std::ifstream in(entry.path());
        std::string text;
        int line = 0;
        std::smatch m;
        while (std::getline(in, text)) {
            ++line;
            if (std::regex_search(text, m, kInclude)) out.push_back({relative.generic_string(), line, m[1]});
        }
    }
    return out;
}

Graph FolderGraph(const std::vector<Include>& includes) {
    Graph g;
    for (const Include& inc : includes) {
        const std::string from = TopFolder(inc.file);
        g[from];
        if (inc.folder != from) g[from].try_emplace(inc.folder, inc);
    }
    return g;
}

// A circle of folders (first folder repeated at the end), or nothing when there is none.
std::optional<std::vector<std::string>> FindCircle(const Graph& g) {
    enum class Mark { None, OnPath, Done };
    std::map<std::string, Mark> mark;
    std::vector<std::string> path;
    std::optional<std::vector<std::string>> found;
    std::function<void(const std::string&)> visit = [&](const std::string& at) {
        mark[at] = Mark::OnPath;
        path.push_back(at);
        if (auto it = g.find(at); it != g.end())
            for (const auto& [to, example] : it->second) {
                if (found) break;
                if (mark[to] == Mark::OnPath) {
                    std::vector<std::string> circle(std::find(path.begin(), path.end(), to), path.end());
                    circle.push_back(to);
                    found = circle;
                } else if (mark[to] == Mark::None) {
                    visit(to);
                }
            }
        path.pop_back();
        mark[at] = Mark::Done;
    };
    for (const auto& [folder, edges] : g)
        if (!found && mark[folder] == Mark::None) visit(folder);
    return found;
}

Graph Edges(std::initializer_list<std::pair<const char*, const char*>> edges) {
    Graph g;
    for (const auto& [from, to] : edges) {
        g[from][to] = {std::string(from) + "/x.cpp", 1, to};
        g[to];
    }
    return g;
}

TEST(Layers, TheCircleFinderFindsCirclesOfAnyLength) {
    struct Case {
        const char* what;
        Graph graph;
        bool circle;
    };
    const Case cases[] = {
        {"a chain", Edges({{"menus", "battle"}, {"battle", "core"}}), false},
        {"a diamond", Edges({{"menus", "battle"}, {"menus", "core"}, {"battle", "core"}}), false},
        {"two folders", Edges({{"battle", "enemies"}, {"enemies", "battle"}}), true},
        {"three folders", Edges({{"core", "audio"}, {"audio", "ads"}, {"ads", "core"}}), true},
    };
    for (const Case& c : cases) {
        const auto circle = FindCircle(c.graph);
        EXPECT_EQ(circle.has_value(), c.circle) << c.what;
        if (circle) {
            EXPECT_EQ(circle->front(), circle->back()) << c.what;
        }
    }
}

const std::set<std::string> kScripts = {"core", "audio", "battle", "enemies", "abilities", "menus", "ads"};

TEST(Layers, TheGameScriptsIncludeNoContentBotOrApplication) {
    for (const Include& inc : IncludesUnder(FM_SOURCE_DIR)) {
        if (!kScripts.count(TopFolder(inc.file))) continue;
        if (inc.folder == "content" || inc.folder == "bot" || inc.folder == "app")
            ADD_FAILURE() << "src/" << inc.file << ":" << inc.line << " includes " << inc.folder
                          << "/: a script reaches what sits above it only through what that sets on it";
    }
}

TEST(Layers, NoFoldersIncludeEachOtherInACircle) {
    const Graph g = FolderGraph(IncludesUnder(FM_SOURCE_DIR));
    ASSERT_TRUE(g.count("platform") && g.count("core") && g.count("content")) << "the source was not found";
    const auto circle = FindCircle(g);
    if (!circle) return;
    std::string why;
    for (size_t i = 0; i + 1 < circle->size(); ++i) {
        const Include& example = g.at((*circle)[i]).at((*circle)[i + 1]);
        why += "\n  " + (*circle)[i] + " -> " + (*circle)[i + 1] + " (src/" + example.file + ":" +
               std::to_string(example.line) + ")";
    }
    ADD_FAILURE() << "the folders include each other in a circle:" << why;
}

}  // namespace

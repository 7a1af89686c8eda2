// The .deb as a player's machine gets it: unpacked into a scratch root (as dpkg would lay it out under /),
// its control fields, the files where the game and the desktop look for them, the launcher entry and the
// metainfo through the desktop's own validators, and the installed binary started from there.
#include <fnmatch.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "audio/sound_files.h"

namespace {

namespace fs = std::filesystem;

struct Output {
    int code = -1;
    std::string text;  // standard output and error together
};

Output Shell(const std::string& command) {
    Output o;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return o;
    std::array<char, 4096> buf;
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) o.text.append(buf.data(), n);
    const int status = pclose(p);
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return o;
}

std::string Quote(const fs::path& p) {
    return "'" + p.string() + "'";
}

std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

// The package names of a Depends field: "libc6 (>= 2.35), fonts-dejavu-core" gives both names.
std::set<std::string> PackageNames(const std::string& depends) {
    std::set<std::string> names;
    std::stringstream all(depends);
    for (std::string item; std::getline(all, item, ',');) {
        std::stringstream words(item);
        std::string name;
        words >> name;
        if (!name.empty()) names.insert(name);
    }
    return names;
}

class Package : public ::testing::Test {
  protected:
    static inline fs::path deb, root, usr;

    static void SetUpTestSuite() {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(FM_DEB_DIR, ec))
            if (e.path().extension() == ".deb") deb = e.path();
        if (deb.empty()) return;  // each test says so
        root = fs::temp_directory_path() / ("fm_package_" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        const Output unpacked = Shell("dpkg-deb -x " + Quote(deb) + " " + Quote(root));
        if (unpacked.code != 0) ADD_FAILURE() << "dpkg-deb -x: " << unpacked.text;
        root = fs::canonical(root);
        usr = root / "usr";
    }
    static void TearDownTestSuite() {
        if (!root.empty()) fs::remove_all(root);
    }
    void SetUp() override {
        ASSERT_FALSE(deb.empty()) << "no .deb in " << FM_DEB_DIR
                                  << ": run these through ctest, whose test package_deb makes it";
    }

    static std::string Field(const std::string& name) {
        return Trimmed(Shell("dpkg-deb -f " + Quote(deb) + " " + name).text);
    }
};

TEST_F(Package, ControlFieldsNameTheGameAndEveryLibraryItLoads) {
    EXPECT_EQ(Field("Package"), "forward-march");
    EXPECT_EQ(Field("Version"), FM_VERSION);
    EXPECT_EQ(Field("Section"), "games");
    EXPECT_EQ(Field("Architecture"), Trimmed(Shell("dpkg --print-architecture").text));
    EXPECT_NE(Field("Maintainer").find('<'), std::string::npos) << "a name and an address";
    EXPECT_FALSE(Field("Description").empty());

    // A clean Debian 12 gets from Depends every library the binary links to, and the font it draws with.
    const std::string depends = Field("Depends");
    const std::set<std::string> declared = PackageNames(depends);
    EXPECT_TRUE(declared.count("fonts-dejavu-core")) << depends;
    const fs::path binary = usr / "bin" / "forward-march";
    const Output needed = Shell("readelf -d " + Quote(binary));
    ASSERT_EQ(needed.code, 0) << needed.text;
    const Output resolved = Shell("ldd " + Quote(binary));
    ASSERT_EQ(resolved.code, 0) << resolved.text;
    EXPECT_EQ(resolved.text.find("not found"), std::string::npos) << resolved.text;

    std::stringstream lines(needed.text);
    int libraries = 0;
    for (std::string line; std::getline(lines, line);) {
        const size_t open = line.find("Shared library: ["), close = line.rfind(']');
        if (open == std::string::npos || close == std::string::npos) continue;
        const std::string soname = line.substr(open + 17, close - open - 17);
        // "\tlibSDL2-2.0.so.0 => /lib/x86_64-linux-gnu/libSDL2-2.0.so.0 (0x...)"
        const size_t at = resolved.text.find(soname + " => ");
        ASSERT_NE(at, std::string::npos) << soname << " is not in\n" << resolved.text;
        std::stringstream rest(resolved.text.substr(at + soname.size() + 4));
        std::string file;
        rest >> file;
        // Merged /usr: dpkg may know the file under /lib or under /usr/lib.
        Output owner = Shell("dpkg -S " + Quote(file));
        if (owner.code != 0)
            owner = Shell("dpkg -S " + Quote(file.rfind("/usr/", 0) == 0 ? file.substr(4) : "/usr" + file));
        ASSERT_EQ(owner.code, 0) << soname << " at " << file << ": " << owner.text;
        std::string package = owner.text.substr(0, owner.text.find(':'));
        EXPECT_TRUE(declared.count(package)) << soname << " comes from " << package << ", not in " << depends;
        ++libraries;
    }
    EXPECT_GE(libraries, 5) << needed.text;  // SDL2 and its image, mixer and ttf libraries, the C library
}

TEST_F(Package, FilesLandWhereTheGameAndTheDesktopLookForThem) {
    // Everything under /usr: nothing lands in a player's /etc or home.
    std::vector<std::string> top;
    for (const auto& e : fs::directory_iterator(root)) top.push_back(e.path().filename().string());
    EXPECT_EQ(top, std::vector<std::string>{"usr"});

    const fs::path data = usr / "share" / "forward-march";
    EXPECT_EQ(fs::status(usr / "bin" / "forward-march").permissions() & fs::perms::owner_exec,
              fs::perms::owner_exec);
    for (const fs::path& p : {data / "settings.json", data / "art" / "Loader" / "Emblem.svg",
                              data / "art" / "Player" / "Heads" / "Head_0.svg"})
        EXPECT_TRUE(fs::is_regular_file(p)) << p;
    EXPECT_FALSE(fs::exists(data / "art" / "README.md")) << "the style guide is for the artists";
    for (int n = 0; n < 20; ++n) {
        const fs::path mission = data / "missions" / ("stage_" + std::to_string(n) + ".json");
        EXPECT_TRUE(fs::is_regular_file(mission)) << mission;
    }
    std::set<std::string> sounds, clips(kSoundFiles.begin(), kSoundFiles.end());
    for (const auto& e : fs::directory_iterator(data / "sounds"))
        if (e.path().extension() == ".wav") sounds.insert(e.path().filename().string());
    EXPECT_EQ(sounds, clips) << "the sound manager's clips, each once";

    const fs::path share = usr / "share";
    EXPECT_TRUE(fs::is_regular_file(share / "applications" / (std::string(FM_APP_ID) + ".desktop")));
    EXPECT_TRUE(fs::is_regular_file(share / "metainfo" / (std::string(FM_APP_ID) + ".metainfo.xml")));
    EXPECT_TRUE(
        fs::is_regular_file(share / "icons/hicolor/scalable/apps" / (std::string(FM_APP_ID) + ".svg")));
    for (int size : {FM_ICON_SIZES}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        const fs::path png = share / "icons/hicolor" / folder / "apps" / (std::string(FM_APP_ID) + ".png");
        std::ifstream in(png, std::ios::binary);
        ASSERT_TRUE(in) << png;
        // The PNG header: signature, the IHDR chunk's length and name, then width and height, big-endian.
        unsigned char head[24] = {};
        in.read(reinterpret_cast<char*>(head), sizeof head);
        const auto be = [&](int at) {
            return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3];
        };
        EXPECT_EQ(std::string(reinterpret_cast<char*>(head + 12), 4), "IHDR") << png;
        EXPECT_EQ(be(16), size) << png;
        EXPECT_EQ(be(20), size) << png;
    }
}

TEST_F(Package, TheLauncherEntryAndTheMetainfoPassTheDesktopsValidators) {
    const fs::path desktop = usr / "share" / "applications" / (std::string(FM_APP_ID) + ".desktop");
    const Output entry = Shell("desktop-file-validate " + Quote(desktop));
    EXPECT_EQ(entry.code, 0) << entry.text;
    EXPECT_EQ(entry.text, "") << "no warnings either";
    // Offline: the validator would otherwise try every web address in the file.
    const Output meta = Shell("appstreamcli validate --no-net " +
                              Quote(usr / "share" / "metainfo" / (std::string(FM_APP_ID) + ".metainfo.xml")));
    EXPECT_EQ(meta.code, 0) << meta.text;
    EXPECT_EQ(meta.text.find("W: "), std::string::npos) << meta.text;
    EXPECT_EQ(meta.text.find("E: "), std::string::npos) << meta.text;

    // The entry starts the installed binary by name and shows the installed icon.
    std::ifstream in(desktop);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("\nExec=forward-march\n"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("\nIcon=" + std::string(FM_APP_ID) + "\n"), std::string::npos) << text.str();
}

// The paragraphs of a Debian copyright file: each a list of (field, value), a value's further lines joined
// with "\n" (the " ." of an empty line as an empty line).
using Paragraph = std::vector<std::pair<std::string, std::string>>;
std::vector<Paragraph> Paragraphs(const std::string& text) {
    std::vector<Paragraph> all(1);
    std::stringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) {
            if (!all.back().empty()) all.emplace_back();
        } else if (line[0] == ' ' || line[0] == '\t') {
            if (!all.back().empty()) all.back().back().second += "\n" + (line == " ." ? "" : line.substr(1));
        } else {
            const size_t colon = line.find(':');
            const size_t value =
                colon == std::string::npos ? line.size() : line.find_first_not_of(' ', colon + 1);
            all.back().emplace_back(line.substr(0, colon),
                                    value == std::string::npos ? "" : Trimmed(line.substr(value)));
        }
    }
    if (all.back().empty()) all.pop_back();
    return all;
}

std::string Value(const Paragraph& p, const std::string& field) {
    for (const auto& [f, v] : p)
        if (f == field) return v;
    return "";
}

TEST_F(Package, TheCopyrightFileGivesEveryFileItsLicence) {
    const fs::path file = usr / "share" / "doc" / "forward-march" / "copyright";
    std::ifstream in(file);
    ASSERT_TRUE(in) << "no " << file;
    std::stringstream text;
    text << in.rdbuf();
    const std::vector<Paragraph> paragraphs = Paragraphs(text.str());
    ASSERT_GE(paragraphs.size(), 3u) << text.str();
    EXPECT_EQ(Value(paragraphs[0], "Format"),
              "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/");

    // Which licence each file of the package is under: that of the last "Files" paragraph matching it.
    struct Files {
        std::vector<std::string> patterns;
        std::string licence;
    };
    std::vector<Files> files;
    std::map<std::string, std::string> texts;  // licence: its text
    for (const Paragraph& p : paragraphs) {
        const std::string licence = Value(p, "License");
        const std::string name = licence.substr(0, licence.find('\n'));
        if (Value(p, "Files").empty()) {
            if (!name.empty() && &p != &paragraphs[0])
                texts[name] =
                    licence.find('\n') == std::string::npos ? "" : licence.substr(licence.find('\n') + 1);
            continue;
        }
        EXPECT_EQ(Value(p, "Copyright"), "The Forward March authors") << Value(p, "Files");
        Files f{{}, name};
        std::stringstream words(Value(p, "Files"));
        for (std::string w; words >> w;) f.patterns.push_back(w);
        files.push_back(f);
    }
    auto licenceOf = [&](const std::string& path) {
        std::string licence;
        for (const Files& f : files)
            for (const std::string& pattern : f.patterns)
                if (fnmatch(pattern.c_str(), path.c_str(), 0) == 0) licence = f.licence;
        return licence;
    };

    // The code under the MIT licence; the art, the missions, the sounds and the icons drawn from the art
    // under CC BY 4.0.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"usr/bin/", "MIT"},
        {"usr/share/forward-march/settings.json", "MIT"},
        {"usr/share/forward-march/art/", "CC-BY-4.0"},
        {"usr/share/forward-march/missions/", "CC-BY-4.0"},
        {"usr/share/forward-march/sounds/", "CC-BY-4.0"},
        {"usr/share/icons/", "CC-BY-4.0"},
        {"usr/share/applications/", "MIT"},
    };
    std::map<std::string, int> seen;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file()) continue;
        const std::string path = fs::relative(e.path(), root).string();
        const std::string licence = licenceOf(path);
        EXPECT_TRUE(texts.count(licence) && !texts[licence].empty())
            << path << " is under \"" << licence << "\", whose text the file does not hold";
        for (const auto& [prefix, want] : expected)
            if (path.rfind(prefix, 0) == 0) {
                EXPECT_EQ(licence, want) << path;
                ++seen[prefix];
            }
    }
    for (const auto& [prefix, want] : expected) EXPECT_GT(seen[prefix], 0) << "no file under " << prefix;
    EXPECT_NE(texts["MIT"].find("Permission is hereby granted, free of charge"), std::string::npos);
    EXPECT_EQ(texts["CC-BY-4.0"].rfind("Attribution 4.0 International\n", 0), 0u);

    // The metainfo names the same licences for the store pages.
    std::ifstream meta(usr / "share" / "metainfo" / (std::string(FM_APP_ID) + ".metainfo.xml"));
    std::stringstream xml;
    xml << meta.rdbuf();
    EXPECT_NE(xml.str().find("<project_license>MIT AND CC-BY-4.0</project_license>"), std::string::npos);
}

TEST_F(Package, TheInstalledBinaryReadsItsOwnContentAndPlays) {
    const std::string game = Quote(usr / "bin" / "forward-march");
    const fs::path data = usr / "share" / "forward-march";
    const Output version = Shell(game + " --version");
    ASSERT_EQ(version.code, 0) << version.text;
    EXPECT_EQ(version.text, "Forward March " FM_VERSION "\ncontent: " + data.string() +
                                "\nsounds: " + (data / "sounds").string() + "\n");

    const Output missions = Shell(game + " --check-missions");
    EXPECT_EQ(missions.code, 0) << missions.text;
    EXPECT_NE(missions.text.find((data / "missions").string() + ": every mission is good"), std::string::npos)
        << missions.text;

    // From the loading screen to the map, headless, with its save in the scratch root.
    const fs::path prefs = root / "prefs.json", dump = root / "end.json";
    const Output run =
        Shell(game + " --headless --frames 200 --prefs " + Quote(prefs) + " --dump-state " + Quote(dump));
    ASSERT_EQ(run.code, 0) << run.text;
    EXPECT_EQ(run.text, "") << "nothing to report";
    std::ifstream in(dump);
    const nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
    EXPECT_EQ(state["scene"], "Map") << state;
    EXPECT_TRUE(fs::is_regular_file(prefs));
}

}  // namespace

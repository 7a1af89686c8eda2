// The pictures: every one is in the part of SVG the game can draw and draws something, and every picture
// a scene asks for is there.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "platform/resources.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> Pictures() {
    std::vector<fs::path> out;
    for (const auto& e : fs::recursive_directory_iterator(FM_ART_DIR))
        if (e.is_regular_file() && e.path().extension() == ".svg") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// What is wrong with the text of a picture, by the guide's rules; empty when nothing is.
std::vector<std::string> Problems(const std::string& svg, int& w, int& h) {
    std::vector<std::string> out;
    static const std::regex head(
        R"re(^<svg xmlns="http://www\.w3\.org/2000/svg" width="(\d+)px" height="(\d+)px" viewBox="0 0 (\d+) (\d+)">)re");
    std::smatch m;
    if (!std::regex_search(svg, m, head)) {
        out.push_back("does not start with the svg tag of the guide");
    } else {
        w = std::stoi(m[1]);
        h = std::stoi(m[2]);
        if (m[3] != m[1] || m[4] != m[2]) out.push_back("its size and view box differ");
    }
    // Not drawn by the game's SVG reader, so the picture would lose them without a word.
    for (const char* never : {"<text", "<use", "<image", "<clipPath", "<mask", "<filter", "<style",
                              "<pattern", "class=", "style="})
        if (svg.find(never) != std::string::npos) out.push_back(std::string("uses ") + never);
    // Every gradient referred to is defined in the same file, in percentages unless in user space.
    static const std::regex ref(R"re(url\(#([A-Za-z0-9_-]+)\))re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), ref); it != std::sregex_iterator(); ++it)
        if (svg.find("id=\"" + (*it)[1].str() + "\"") == std::string::npos)
            out.push_back("refers to #" + (*it)[1].str() + ", which it does not define");
    static const std::regex grad(R"re(<(linear|radial)Gradient[^>]*>)re");
    static const std::regex coord(R"re(\s(x1|y1|x2|y2|cx|cy|r|fx|fy)="([^"]*)")re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), grad); it != std::sregex_iterator(); ++it) {
        const std::string tag = (*it)[0];
        if (tag.find("userSpaceOnUse") != std::string::npos) continue;
        for (auto c = std::sregex_iterator(tag.begin(), tag.end(), coord); c != std::sregex_iterator(); ++c)
            if ((*c)[2].str().find('%') == std::string::npos)
                out.push_back("gradient coordinate " + (*c)[1].str() + " is not a percentage");
    }
    return out;
}

bool HasPaint(SDL_Surface* s) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return false;
    bool any = false;
    const auto* px = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h && !any; ++y)
        for (int x = 0; x < rgba->w && !any; ++x) any = px[y * rgba->pitch + x * 4 + 3] != 0;
    SDL_FreeSurface(rgba);
    return any;
}

}  // namespace

TEST(Art, EveryPictureIsDrawableSvgAndDrawsSomething) {
    const auto pictures = Pictures();
    ASSERT_GT(pictures.size(), 100u);
    for (const fs::path& file : pictures) {
        const std::string name = fs::relative(file, FM_ART_DIR).string();
        const std::string svg = Read(file);
        int w = 0, h = 0;
        for (const std::string& p : Problems(svg, w, h)) ADD_FAILURE() << name << ": " << p;
        if (w <= 0 || h <= 0) continue;
        // Drawn small: whether it draws at all does not need its full size.
        const float k = std::min(1.0f, 256.0f / static_cast<float>(std::max(w, h)));
        SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
        SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, std::max(1, static_cast<int>(w * k)),
                                             std::max(1, static_cast<int>(h * k)));
        SDL_RWclose(rw);
        if (!s) {
            ADD_FAILURE() << name << ": the SVG reader refuses it: " << SDL_GetError();
            continue;
        }
        EXPECT_TRUE(HasPaint(s)) << name << ": draws nothing";
        SDL_FreeSurface(s);
    }
}

TEST(Art, TheRulesCatchTheTrapsOfTheGuide) {
    struct Case {
        const char* svg;
        const char* problem;
    };
    const Case cases[] = {
        {R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="10px" height="10px" viewBox="0 0 20 10"></svg>)svg",
         "its size and view box differ"},
        {R"svg(<svg viewBox="0 0 10 10"></svg>)svg", "does not start with the svg tag of the guide"},
        {R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="10px" height="10px" viewBox="0 0 10 10"><text>1</text></svg>)svg",
         "uses <text"},
        {R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="10px" height="10px" viewBox="0 0 10 10"><rect fill="url(#g)"/></svg>)svg",
         "refers to #g, which it does not define"},
        {R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="10px" height="10px" viewBox="0 0 10 10"><linearGradient id="g" x2="1"></svg>)svg",
         "gradient coordinate x2 is not a percentage"},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        const auto problems = Problems(c.svg, w, h);
        EXPECT_NE(std::find(problems.begin(), problems.end(), c.problem), problems.end()) << c.svg;
    }
    int w = 0, h = 0;
    const char* fine =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="10px" height="10px" viewBox="0 0 10 10">
<linearGradient id="g" x1="0%" x2="100%"/><rect fill="url(#g)"/></svg>)svg";
    EXPECT_TRUE(Problems(fine, w, h).empty());
}

// Every scene of the game, built and run a little, finds every picture it asks for. With no machine
// gun the hero asks for "..._-1", which the game means to find nothing.
TEST(Art, EveryPictureTheScenesAskForIsThere) {
    fm::Resources::Clear();
    fm::PreferencesStore store;
    Game game{store};
    game.StartToMap();
    auto visit = [&](const std::string& scene, int frames) {
        ASSERT_TRUE(game.engine.LoadScene(scene)) << scene;
        game.Frames(frames);
    };
    visit("Stage_0", 120);
    for (int n = 1; n < 20; ++n) visit("Stage_" + std::to_string(n), 30);
    // The hero at his best: every upgrade and armour at its top level.
    GameManager& gm = game.gm();
    for (int& level : gm.upgradeArr) level = 3;
    visit("Stage_1", 30);
    gm.isMachine = true;
    visit("Stage_2", 30);
    visit("End", 30);
    visit("Ammo", 30);
    visit("Upgrade", 30);
    visit("Map", 30);
    std::vector<std::string> missing;
    for (const std::string& path : fm::Resources::MissingSprites())
        if (!path.ends_with("_-1")) missing.push_back(path);
    std::string list;
    for (const std::string& path : missing) list += "\n  " + path;
    EXPECT_TRUE(missing.empty()) << "pictures asked for with no file under assets/art:" << list;
}

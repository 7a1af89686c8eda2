// forward-march: plays in a window, or headless for tests and automation.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/random.h"
#include "platform/resources.h"
#ifdef FM_HAVE_SDL
#include "platform/sdl/sdl_backend.h"
#endif
#if __has_include("content/demo_scene.h")
#include "content/demo_scene.h"
#define FM_HAVE_DEMO 1
#endif

namespace {

struct Options {
    bool headless = false;
    uint64_t frames = 0;
    std::string prefs;
    std::string lang;
    uint64_t seed = 0;
    bool seeded = false;
    std::string scene;
    std::string screenshot;
    uint64_t atFrame = 0;
    int width = 1280, height = 720;
    bool fullscreen = false;
};

[[noreturn]] void Usage(const char* why) {
    std::fprintf(stderr, "forward-march: %s\n", why);
    std::fprintf(stderr,
                 "usage: forward-march [--headless] [--frames N] [--prefs FILE] [--lang CODE] [--seed N]\n"
                 "                     [--scene NAME] [--screenshot FILE --at-frame N] [--window WxH] [--fullscreen]\n");
    std::exit(2);
}

uint64_t Number(const char* opt, const char* text) {
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(text, &end, 10);
    if (errno || !end || *end || text[0] == '-' || text[0] == '\0')
        Usage((std::string(opt) + " wants a whole number, not \"" + text + "\"").c_str());
    return v;
}

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) Usage((a + " needs a value").c_str());
            return argv[++i];
        };
        if (a == "--headless") o.headless = true;
        else if (a == "--frames") o.frames = Number("--frames", value());
        else if (a == "--prefs") o.prefs = value();
        else if (a == "--lang") o.lang = value();
        else if (a == "--seed") o.seed = Number("--seed", value()), o.seeded = true;
        else if (a == "--scene") o.scene = value();
        else if (a == "--screenshot") o.screenshot = value();
        else if (a == "--at-frame") o.atFrame = Number("--at-frame", value());
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--window") {
            const char* v = value();
            if (std::sscanf(v, "%dx%d", &o.width, &o.height) != 2 || o.width < 64 || o.height < 64)
                Usage((std::string("--window wants WxH, such as 1280x720, not \"") + v + "\"").c_str());
        } else Usage(("unknown option " + a).c_str());
    }
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    const Options opt = Parse(argc, argv);
    fm::Random::Seed(opt.seeded ? opt.seed : 1);

    std::unique_ptr<fm::Backend> backend;
    if (opt.headless) {
        backend = std::make_unique<fm::HeadlessBackend>(fm::Vec2{1920, 1080}, opt.lang);
    } else {
#ifdef FM_HAVE_SDL
        fm::SdlOptions so;
        so.width = opt.width;
        so.height = opt.height;
        so.fullscreen = opt.fullscreen;
        so.language = opt.lang;
        so.screenshotFile = opt.screenshot;
        so.screenshotFrame = opt.atFrame;
        std::string error;
        backend = fm::MakeSdlBackend(so, error);
        if (!backend) {
            std::fprintf(stderr, "forward-march: %s\n", error.c_str());
            return 1;
        }
#else
        std::fprintf(stderr, "forward-march: built without a window; run with --headless\n");
        return 1;
#endif
    }

    fm::PreferencesStore prefs(opt.prefs);
    fm::Engine engine(*backend, prefs);
#ifdef FM_HAVE_DEMO
    fm::RegisterDemoScene(engine);
#endif
    engine.RegisterScene("Empty", [] {});
    std::string first = opt.scene;
    if (first.empty()) first = engine.HasScene("Demo") ? "Demo" : "Empty";
    if (!engine.StartIn(first)) return 2;
    engine.Run(opt.frames);
    return 0;
}

// The engine's frame (SDL back end, a real window) against two bare SDL2 loops drawing the same pictures at
// the same places in the same window:
//   fewest switches: the pictures' own textures in depth order, each depth grouped by texture as a plain
//                    sprite batch does (the UI in its order), consecutive pieces of a texture in one call;
//   one texture:     every picture copied into one texture and the whole frame in one SDL_RenderGeometry
//                    call: the limit of this renderer.
// Two scenes: 500 sprites with 50 texts, and a battle (the busiest mission, stopped a few seconds in with
// its time standing still, so every loop draws the same frame). Blocks of frames alternate so all three see
// the same machine; vsync and frame holding are off. Run under a display: ./run starts a virtual one.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/battlefield.h"
#include "content/mission.h"
#include "content/scenes.h"
#include "core/game_manager.h"
#include "platform/assets.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/sdl/sdl_window.h"
#include "platform/ui.h"

namespace {

using namespace fm;

constexpr int kSprites = 500;
constexpr int kTexts = 50;
const char* const kPictures[] = {"Demo/Soldier", "Demo/Enemy", "Demo/Crate", "UI/IconCoin", "UI/IconStar"};
constexpr float kBattleSeconds = 3.0f;  // of fighting before the battle is stopped
constexpr int kBusyEnemies = 12;        // in view at once in a busy battle
constexpr float kViewWidth = 17.8f;     // of the battle's view, in world units

void BuildSprites() {
    Engine& e = Engine::Current();
    auto& camObj = e.CreateObject("MainCamera");
    camObj.tag = "MainCamera";
    camObj.SetPosition({0, 0, -10});
    auto& cam = camObj.AddComponent<Camera>();
    cam.orthographicSize = 5;
    cam.background = Color::Rgb(0x7FB2D6);
    for (int i = 0; i < kSprites; ++i) {
        auto& o = e.CreateObject("Sprite");
        o.SetPosition({Random::Range(-8.5f, 8.5f), Random::Range(-4.5f, 4.5f), Random::Range(0, 4) * 1.0f});
        const float s = Random::Range(0.4f, 0.9f);
        o.SetLocalScale({s, s, 1});
        if (i % 4 == 0) o.SetLocalEulerAngles({0, 0, Random::Range(-30.0f, 30.0f)});
        auto& r = o.AddComponent<SpriteRenderer>();
        r.SetSprite(kPictures[Random::Range(0, 5)]);
        r.flipX = i % 3 == 0;
    }
    auto& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    for (int i = 0; i < kTexts; ++i) {
        auto& o = e.CreateObject("Text", &canvas);
        auto& rect = o.AddComponent<UIRect>();
        rect.anchorMin = rect.anchorMax = {0, 0};
        rect.pivot = {0, 0};
        rect.size = {360, 60};
        o.SetLocalPosition({float(i % 5) * 380 + 20, float(i / 5) * 100 + 40, 0});
        auto& t = o.AddComponent<UIText>();
        t.text = (i % 2 ? "Score " : "Счёт ") + std::to_string(1000 + i * 37);
        t.fontSize = 36;
        t.bold = i % 3 == 0;
        t.outline = i % 4 == 0;
        t.alignment = TextAnchor::Left;
    }
}

// The mission with the most enemies and props; of equals, the later one (its enemies are the harder).
int BusiestMission() {
    int best = 0;
    size_t most = 0;
    for (int n = 0; n < 20; ++n) {
        const MissionLoad load = LoadMission(n);
        if (!load.ok()) continue;
        const size_t count = load.mission->enemies.size() + load.mission->props.size();
        if (count >= most) {
            most = count;
            best = n;
        }
    }
    return best;
}

// The most enemies and props of a mission within one view's width at once.
int MostInView(const Mission& m) {
    std::vector<float> xs;
    for (const Placement* p : m.All())
        if (p != &m.hero) xs.push_back(p->Number("x"));
    int most = 0;
    for (float x0 : xs)
        most = std::max<int>(most, std::count_if(xs.begin(), xs.end(),
                                                 [&](float x) { return x >= x0 && x < x0 + kViewWidth; }));
    return most;
}

// Mission `n` as it is when it has a dozen enemies in view at some moment; otherwise its enemies (repeated
// up to a dozen) and props moved into the first view, so the battle is as busy as a hard one gets.
bool BusyMission(int n, Mission& out, bool& crowded) {
    const MissionLoad load = LoadMission(n);
    if (!load.ok()) return false;
    crowded = MostInView(*load.mission) < kBusyEnemies;
    if (!crowded) {
        out = *load.mission;
        return true;
    }
    std::ifstream in(AssetsFolder() / "missions" / MissionFileName(n));
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object() || !j["enemies"].is_array() || j["enemies"].empty()) return false;
    const float hero = load.mission->hero.Number("x");
    const nlohmann::json enemies = j["enemies"];
    j["enemies"] = nlohmann::json::array();
    for (int i = 0; i < kBusyEnemies; ++i) {
        nlohmann::json e = enemies[static_cast<size_t>(i) % enemies.size()];
        e["x"] = hero + 3.0f + 1.1f * static_cast<float>(i);
        j["enemies"].push_back(e);
    }
    if (j.contains("props") && j["props"].is_array())
        for (size_t i = 0; i < j["props"].size(); ++i)
            j["props"][i]["x"] = hero + 5.0f + 4.0f * static_cast<float>(i);
    MissionLoad busy = ParseMission(j.dump(), MissionFileName(n));
    if (!busy.ok()) {
        std::fprintf(stderr, "render_bench: %s\n", busy.Text().c_str());
        return false;
    }
    out = *busy.mission;
    return true;
}

// From the loader to the map, then into the battle as the map's attack button starts mission `n`, a few
// seconds of fighting, and then time stands still: the frame stays the same from then on.
bool StartBattle(Engine& engine, int n) {
    engine.LoadScene("Loader");
    for (int i = 0; i < 5000 && (engine.sceneName() != "Map" || TransitionShowing()); ++i) engine.RunFrame();
    if (engine.sceneName() != "Map" || !GameManager::instance) return false;
    GameManager& gm = *GameManager::instance;
    gm.curLevel = n;
    gm.isPlay = true;
    gm.freeExp = gm.max_enemies = gm.cur_enemies = 0;
    gm.camPosX = 0;
    engine.LoadScene("BenchBattle");
    engine.RunFrame();
    const float start = Time::time();
    for (int i = 0; i < 5000 && Time::time() - start < kBattleSeconds; ++i) engine.RunFrame();
    Time::SetTimeScale(0);
    for (int i = 0; i < 10; ++i) engine.RunFrame();
    return engine.sceneName() == "BenchBattle";
}

// One renderer call of a bare loop.
struct Call {
    SDL_Texture* texture = nullptr;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

void Append(Call& call, const sdl::DrawnPiece& p) {
    const int base = static_cast<int>(call.vertices.size());
    call.vertices.insert(call.vertices.end(), p.vertices.begin(), p.vertices.end());
    for (int i : p.indices) call.indices.push_back(base + i);
}

// The fewest switches plain code makes: world pieces in depth order and, within a depth, by texture; the
// UI after them in its own order; consecutive pieces of one texture in one call.
std::vector<Call> FewestSwitches(std::vector<sdl::DrawnPiece> pieces) {
    std::stable_sort(pieces.begin(), pieces.end(), [](const sdl::DrawnPiece& a, const sdl::DrawnPiece& b) {
        if (a.world != b.world) return a.world;
        if (!a.world) return false;
        if (a.depth != b.depth) return a.depth > b.depth;
        return std::less<SDL_Texture*>()(a.texture, b.texture);
    });
    std::vector<Call> calls;
    for (const auto& p : pieces) {
        if (calls.empty() || calls.back().texture != p.texture) calls.push_back({p.texture, {}, {}});
        Append(calls.back(), p);
    }
    return calls;
}

// Every texture of the pieces copied into one (with a white corner for plain colours), and the whole
// frame in the painter's order as one call. Null when the pictures do not fit in one texture.
struct OneTexture {
    SDL_Texture* texture = nullptr;
    Call call;
};
bool MakeOneTexture(SDL_Renderer* r, const std::vector<sdl::DrawnPiece>& pieces, OneTexture& out) {
    SDL_RendererInfo info;
    SDL_GetRendererInfo(r, &info);
    const int maxW = info.max_texture_width > 0 ? std::min(info.max_texture_width, 8192) : 4096;
    const int maxH = info.max_texture_height > 0 ? std::min(info.max_texture_height, 8192) : 4096;
    std::map<SDL_Texture*, SDL_Rect> place;
    place[nullptr] = {0, 0, 4, 4};
    for (const auto& p : pieces)
        if (p.texture && !place.count(p.texture)) {
            int w = 0, h = 0;
            SDL_QueryTexture(p.texture, nullptr, nullptr, &w, &h);
            place[p.texture] = {0, 0, w, h};
        }
    // Shelves, tallest first, in a texture about as wide as it is high.
    std::vector<SDL_Texture*> order;
    double area = 0;
    int widest = 0;
    for (auto& [t, rect] : place) {
        order.push_back(t);
        area += double(rect.w + 1) * (rect.h + 1);
        widest = std::max(widest, rect.w + 1);
    }
    const int across = std::min(maxW, std::max(widest, static_cast<int>(std::sqrt(area * 1.2))));
    std::sort(order.begin(), order.end(),
              [&](SDL_Texture* a, SDL_Texture* b) { return place[a].h > place[b].h; });
    int x = 0, y = 0, shelf = 0, width = 0;
    for (SDL_Texture* t : order) {
        SDL_Rect& rect = place[t];
        if (x + rect.w + 1 > across) {
            x = 0;
            y += shelf + 1;
            shelf = 0;
        }
        rect.x = x;
        rect.y = y;
        x += rect.w + 1;
        shelf = std::max(shelf, rect.h);
        width = std::max(width, x);
    }
    const int height = y + shelf;
    if (height > maxH) return false;
    out.texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!out.texture) return false;
    SDL_SetRenderTarget(r, out.texture);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    SDL_RenderClear(r);
    SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
    SDL_RenderFillRect(r, &place[nullptr]);
    for (auto& [t, rect] : place) {
        if (!t) continue;
        SDL_BlendMode mode;
        SDL_GetTextureBlendMode(t, &mode);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(r, t, nullptr, &rect);
        SDL_SetTextureBlendMode(t, mode);
    }
    // Read back into a plain texture: drawing from a render target can be slower on some renderers.
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4);
    SDL_SetRenderTarget(r, nullptr);
    SDL_DestroyTexture(out.texture);
    out.texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    SDL_UpdateTexture(out.texture, nullptr, pixels.data(), width * 4);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(out.texture, SDL_ScaleModeLinear);
    out.call.texture = out.texture;
    for (const auto& p : pieces) {
        const SDL_Rect& rect = place[p.texture];
        sdl::DrawnPiece moved = p;
        for (SDL_Vertex& v : moved.vertices) {
            if (!p.texture) v.tex_coord = {0.5f, 0.5f};
            v.tex_coord.x = (rect.x + v.tex_coord.x * rect.w) / width;
            v.tex_coord.y = (rect.y + v.tex_coord.y * rect.h) / height;
        }
        Append(out.call, moved);
    }
    return true;
}

void BareFrame(SDL_Renderer* r, SDL_Color background, const std::vector<Call>& calls) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(r, background.r, background.g, background.b, 255);
    SDL_RenderClear(r);
    for (const Call& c : calls)
        SDL_RenderGeometry(r, c.texture, c.vertices.data(), static_cast<int>(c.vertices.size()),
                           c.indices.data(), static_cast<int>(c.indices.size()));
    SDL_RenderPresent(r);
}

struct Stats {
    double mean = 0, p50 = 0, p99 = 0;
};
Stats Summarise(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    double sum = 0;
    for (double x : v) sum += x;
    auto pct = [&](double p) {
        return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))];
    };
    return {sum / v.size(), pct(0.5), pct(0.99)};
}

// Processor time of the whole process (every thread of the renderer too), in milliseconds: less moved by
// other work on the machine than the time on the clock.
double CpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

struct Result {
    size_t pages = 0;  // the engine's texture pages
    size_t bytes = 0;  // of its rasterised sprites
    Stats engine, fewest, one;
    double engineCpu = 0, fewestCpu = 0, oneCpu = 0;  // mean processor ms a frame
    int engineCalls = 0, fewestCalls = 0, pieces = 0;
    double overdraw = 0, plainOverdraw = 0;  // the engine's, and the bare loops' (every picture whole)
};

// The engine's frame against both bare loops on what the engine shows now.
Result Measure(Engine& engine, SdlBackend& backend, int blocks, int perBlock) {
    SDL_Renderer* r = backend.renderer();
    // The bare loops' pictures, each a texture of its own, as an unbatched painter makes them.
    sdl::SpriteCache sprites(r, 256u << 20);
    sdl::FontFiles fonts;
    std::string error;
    sdl::FindFonts("", fonts, error);
    sdl::TextCache texts(r, fonts);
    // Every picture whole and blended, as plain drawing code draws it.
    sdl::Painter painter(r, sprites, texts);
    painter.Cut(false);
    std::vector<sdl::DrawnPiece> pieces;
    painter.Record(&pieces);
    painter.Draw(engine, backend.ScreenSize());
    painter.Record(nullptr);

    Result res;
    res.pieces = static_cast<int>(pieces.size());
    res.plainOverdraw = painter.stats().overdraw;
    const std::vector<Call> fewest = FewestSwitches(pieces);
    res.fewestCalls = static_cast<int>(fewest.size());
    OneTexture one;
    const bool fits = MakeOneTexture(r, pieces, one);
    if (!fits) std::fprintf(stderr, "render_bench: the pictures do not fit in one texture\n");
    const std::vector<Call> oneCall = fits ? std::vector<Call>{one.call} : fewest;
    Camera* cam = Camera::main();
    const SDL_Color bg = sdl::ToSdl(cam ? cam->background : Color::Black());

    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    // Warm up all three: caches filled, the driver settled.
    for (int i = 0; i < 60; ++i) {
        engine.RunFrame();
        BareFrame(r, bg, fewest);
        BareFrame(r, bg, oneCall);
    }
    std::vector<double> e, f, o;
    double cpu[3] = {0, 0, 0};
    auto block = [&](std::vector<double>& into, double& cpuSum, auto&& frame) {
        const double c0 = CpuMs();
        for (int i = 0; i < perBlock; ++i) {
            const auto t0 = Clock::now();
            frame();
            into.push_back(ms(Clock::now() - t0));
        }
        cpuSum += CpuMs() - c0;
    };
    for (int b = 0; b < blocks; ++b) {
        block(e, cpu[0], [&] { engine.RunFrame(); });
        res.engineCalls = backend.drawStats().batches;
        res.overdraw = backend.drawStats().overdraw;
        res.pages = backend.atlas().pages();
        res.bytes = backend.sprites().bytes();
        block(f, cpu[1], [&] { BareFrame(r, bg, fewest); });
        block(o, cpu[2], [&] { BareFrame(r, bg, oneCall); });
    }
    const double frames = static_cast<double>(blocks) * perBlock;
    res.engineCpu = cpu[0] / frames;
    res.fewestCpu = cpu[1] / frames;
    res.oneCpu = cpu[2] / frames;
    if (one.texture) SDL_DestroyTexture(one.texture);
    res.engine = Summarise(e);
    res.fewest = Summarise(f);
    res.one = Summarise(o);
    return res;
}

void Print(const char* title, const Result& r) {
    std::printf("%s: %d pieces; the engine's pictures in %zu texture pages, %.1f MB of sprites\n", title,
                r.pieces, r.pages, r.bytes / 1048576.0);
    std::printf("  %-16s %9s %9s %9s %9s %11s\n", "", "mean ms", "p50 ms", "p99 ms", "cpu ms", "draw calls");
    auto row = [](const char* name, const Stats& s, double cpu, int calls) {
        std::printf("  %-16s %9.3f %9.3f %9.3f %9.3f %11d\n", name, s.mean, s.p50, s.p99, cpu, calls);
    };
    row("engine", r.engine, r.engineCpu, r.engineCalls);
    row("fewest switches", r.fewest, r.fewestCpu, r.fewestCalls);
    row("one texture", r.one, r.oneCpu, 1);
    std::printf("  engine / fewest switches: %.3f mean, %.3f p50, %.3f p99\n", r.engine.mean / r.fewest.mean,
                r.engine.p50 / r.fewest.p50, r.engine.p99 / r.fewest.p99);
    std::printf("  engine / one texture:     %.3f mean, %.3f p50, %.3f p99\n", r.engine.mean / r.one.mean,
                r.engine.p50 / r.one.p50, r.engine.p99 / r.one.p99);
    std::printf("  processor time, engine / fewest switches %.3f, engine / one texture %.3f\n",
                r.engineCpu / r.fewestCpu, r.engineCpu / r.oneCpu);
    std::printf("  overdraw: engine %.2f, bare loops %.2f (every picture whole)\n", r.overdraw,
                r.plainOverdraw);
}

}  // namespace

int main(int argc, char** argv) {
    int blocks = 20, perBlock = 50, width = 1280, height = 720, mission = -1;
    std::string shot;  // a picture of each scene's frame: <shot>-sprites.png, <shot>-battle.png
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--blocks")
            blocks = std::atoi(argv[i + 1]);
        else if (a == "--frames-per-block")
            perBlock = std::atoi(argv[i + 1]);
        else if (a == "--window")
            std::sscanf(argv[i + 1], "%dx%d", &width, &height);
        else if (a == "--mission")
            mission = std::atoi(argv[i + 1]);
        else if (a == "--screenshot")
            shot = argv[i + 1];
    }
    Random::Seed(7);
    SdlOptions o;
    o.width = width;
    o.height = height;
    o.vsync = false;
    o.maxFps = 0;
    o.title = "Forward March render bench";
    std::string error;
    auto backend = SdlBackend::Open(o, error);
    if (!backend) {
        std::fprintf(stderr, "render_bench: %s\n", error.c_str());
        return 1;
    }
    PreferencesStore prefs;
    Engine engine(*backend, prefs);
    RegisterScenes(engine);
    engine.RegisterScene("Bench", BuildSprites);

    std::printf("render bench: %dx%d, renderer %s, %d x %d frames each\n", width, height,
                backend->rendererName(), blocks, perBlock);
    engine.StartIn("Bench");
    auto picture = [&](const char* scene) {
        if (shot.empty()) return;
        backend->RequestScreenshot(shot + "-" + scene + ".png");
        engine.RunFrame();
    };
    picture("sprites");
    const Result sprites = Measure(engine, *backend, blocks, perBlock);
    char title[96];
    std::snprintf(title, sizeof title, "sprites: %d sprites, %d texts", kSprites, kTexts);
    Print(title, sprites);

    if (mission < 0) mission = BusiestMission();
    Mission busy;
    bool crowded = false;
    if (!BusyMission(mission, busy, crowded)) {
        std::fprintf(stderr, "render_bench: mission %d cannot be read\n", mission);
        return 1;
    }
    engine.RegisterScene("BenchBattle", [&] { BuildBattle(busy, mission); });
    if (!StartBattle(engine, mission)) {
        std::fprintf(stderr, "render_bench: mission %d did not start\n", mission);
        return 1;
    }
    picture("battle");
    const Result battle = Measure(engine, *backend, blocks, perBlock);
    std::snprintf(title, sizeof title, "battle: Stage_%d%s, %.0f s in, time standing still", mission,
                  crowded ? " with its enemies (a dozen) in the first view" : "", kBattleSeconds);
    Print(title, battle);
    std::printf("ratio to one-texture floor: sprites %.3f battle %.3f\n",
                sprites.engine.mean / sprites.one.mean, battle.engine.mean / battle.one.mean);
    return 0;
}

// The SDL back end in a real window on a virtual display: the program's own screenshots, a real click
// through the X server, and the back end's events, time and pictures in this process.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "content/demo_scene.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/sdl/sdl_window.h"
#include "platform/ui.h"
#include "test_art.h"
#include "xvfb.h"

namespace fm::test {
namespace {

// Each channel is compared by itself, with hex read as 0xRRGGBB. For 0x3366CC the channels are 51,
// 102 and 204, so at tolerance 2 a red of 49 to 53 passes and 54 does not.
bool Near(Rgb a, unsigned hex, int tolerance) {
    return std::abs(a.r - int((hex >> 16) & 0xff)) <= tolerance &&
           std::abs(a.g - int((hex >> 8) & 0xff)) <= tolerance &&
           std::abs(a.b - int(hex & 0xff)) <= tolerance;
}

// Where the demo's button and lamp are in a window of this size (pixels, y down).
struct DemoLayout {
    int buttonX, buttonY, lampX, lampY;
    explicit DemoLayout(int w, int h) {
        // The positions go through the same CanvasScreen conversion and demo constants that
        // describe the scene, so the tests follow a change of layout or window size without new
        // pixel numbers.
        const CanvasScreen cs({float(w), float(h)});
        buttonX = static_cast<int>(std::lround(w * 0.5f));
        buttonY = static_cast<int>(std::lround(cs.ToScreen({0, demo::kButtonAboveBottom}).y));
        // The offset from the button is in canvas units, so it is multiplied by the scale to
        // become pixels. The window's middle is already in pixels and is not scaled.
        lampX = static_cast<int>(std::lround(w * 0.5f + demo::kLampRightOfButton * cs.scale));
        lampY = buttonY;
    }
};

class RealWindow : public ::testing::Test {
  protected:
    // GTEST_SKIP returns from SetUp and GoogleTest then leaves out the test body, so a body that
    // runs can rely on display_ being filled.
    void SetUp() override {
        auto& d = VirtualDisplay::Get();
        if (!d.ok()) GTEST_SKIP() << d.problem();
        display_ = d.name();
    }
    // The variables are added to the environment the child inherits. The dummy driver lets the
    // game run on a machine with no sound hardware.
    std::vector<std::string> Env() const { return {"DISPLAY=" + display_, "SDL_AUDIODRIVER=dummy"}; }
    std::string display_;
};

// ---- the program itself

TEST_F(RealWindow, ScreenshotShowsTheDemo) {
    TempDir dir;
    const std::string shot = (dir.path / "out.png").string();
    // The picture is asked for at frame 30 of 40, so the game goes on for some frames after it and
    // then ends by itself. The folder also receives the game's stdout.txt and stderr.txt.
    Process game({FM_GAME_BINARY, "--scene", "Demo", "--window", "960x540", "--screenshot", shot,
                  "--at-frame", "30", "--frames", "40"},
                 Env(), dir.path);
    // Wait gives -1 for a timeout and -2 for a death by signal, so comparing with 0 catches a hang
    // and a crash as well as a failing exit code.
    ASSERT_EQ(game.Wait(180), 0) << game.Err();
    EXPECT_EQ(game.Err().find("error"), std::string::npos) << game.Err();
    Picture p;
    ASSERT_TRUE(p.Load(shot)) << IMG_GetError();
    ASSERT_EQ(p.w, 960);
    ASSERT_EQ(p.h, 540);
    const DemoLayout at(960, 540);
    // The lamp is a plain square: its exact colour. The button is olive, the panel's paper sand, the top bar
    // dark, and the sky between the clouds blue.
    EXPECT_PRED3(Near, p.At(at.lampX, at.lampY), demo::kLampRed, 8) << p.At(at.lampX, at.lampY);
    // The point lies 70 pixels left of and 15 below the button's centre. The checks compare
    // channels with each other instead of with one exact colour, so shading on the button's face
    // does not fail them.
    const Rgb button = p.At(at.buttonX - 70, at.buttonY + 15);
    EXPECT_GT(button.g, button.r + 10) << "olive button face " << button;
    EXPECT_GT(button.g, button.b + 30) << "olive button face " << button;
    EXPECT_PRED3(Near, p.At(360, 194), 0xE2D2A2, 30) << "panel paper " << p.At(360, 194);
    const Rgb bar = p.At(480, 20);
    // The sum of the channels stands for brightness: (60, 60, 60) gives 180 and passes, (70, 70,
    // 70) gives 210 and fails.
    EXPECT_LT(bar.r + bar.g + bar.b, 200) << "top bar " << bar;
    for (int x : {100, 860}) {
        const Rgb sky = p.At(x, 330);
        EXPECT_GT(sky.b, sky.r + 10) << "sky at " << x << " " << sky;
    }
}

TEST_F(RealWindow, AScreenshotNeverReplacesAFifoOrADevice) {
    TempDir dir;
    const std::filesystem::path fifo = dir.path / "shot.png";
    // Nobody reads from this FIFO, so a plain blocking open for writing would hang. The game would
    // then be killed by Wait below and the result would be -1 instead of 0.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/null", dir.path / "null.png");
    for (const std::filesystem::path& shot : {fifo, dir.path / "null.png"}) {
        SCOPED_TRACE(shot.string());
        Process game({FM_GAME_BINARY, "--scene", "Demo", "--window", "320x180", "--screenshot", shot.string(),
                      "--at-frame", "3", "--frames", "5"},
                     Env(), dir.path);
        // A refused screenshot is reported on stderr but does not change the exit code.
        EXPECT_EQ(game.Wait(120), 0) << game.Err();
        EXPECT_NE(game.Err().find("the screenshot was not written"), std::string::npos) << game.Err();
        // symlink_status looks at the name itself without following a link, so this notices a
        // regular file put in the place of the FIFO or of the link.
        EXPECT_FALSE(std::filesystem::is_regular_file(std::filesystem::symlink_status(shot))) << "replaced";
    }
    EXPECT_EQ(std::filesystem::status(fifo).type(), std::filesystem::file_type::fifo);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path / "null.png"));
}

TEST_F(RealWindow, RunsWithoutASoundDevice) {
    // The first driver is one SDL has; the second is a name it does not know, so sound cannot be
    // opened at all. The game has to finish its ten frames either way.
    for (const char* driver : {"dummy", "no-such-driver"}) {
        SCOPED_TRACE(driver);
        TempDir dir;
        Process game({FM_GAME_BINARY, "--scene", "Demo", "--window", "320x180", "--frames", "10"},
                     {"DISPLAY=" + display_, std::string("SDL_AUDIODRIVER=") + driver}, dir.path);
        EXPECT_EQ(game.Wait(120), 0) << game.Err();
    }
}

TEST_F(RealWindow, AClickOnTheButtonReachesIt) {
    if (!Installed("xdotool")) GTEST_SKIP() << "xdotool is not installed (scripts/deps installs it)";
    TempDir dir;
    // Runs until stopped; the F12 key writes its screenshots into the folder named, here `dir`.
    Process game({"sh", "-c",
                  std::string("cd '") + dir.path.string() + "' && exec '" + FM_GAME_BINARY +
                      "' --scene Demo --window 960x540 --frames 1000000 --screenshot-dir ."},
                 Env(), dir.path);
    const std::vector<std::string> x = {"DISPLAY=" + display_};
    bool ok = false;
    std::string id =
        RunTool({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^Forward March$"}, x, 120, &ok);
    ASSERT_TRUE(ok) << "no window appeared\n" << game.Err();
    id = id.substr(0, id.find('\n'));
    // A slow start (the sanitizers) may still be placing the window: click once its first picture is drawn.
    ASSERT_TRUE(WaitUntil([&] { return game.Out().find("demo: ready\n") != std::string::npos; }, 120))
        << game.Err();
    const DemoLayout at(960, 540);
    RunTool({"xdotool", "mousemove", "--window", id, std::to_string(at.buttonX), std::to_string(at.buttonY),
             "click", "1"},
            x, 60, &ok);
    ASSERT_TRUE(ok);
    ASSERT_TRUE(
        WaitUntil([&] { return game.Out().find("demo: button clicked 1\n") != std::string::npos; }, 120))
        << "stdout: " << game.Out() << "\nstderr: " << game.Err();

    RunTool({"xdotool", "windowfocus", id}, x, 60, &ok);
    RunTool({"xdotool", "key", "F12"}, x, 60, &ok);
    ASSERT_TRUE(ok);
    const std::string shot = (dir.path / "forward-march-001.png").string();
    ASSERT_TRUE(WaitUntil([&] { return game.Out().find("screenshot: ") != std::string::npos; }, 120))
        << game.Err();
    Picture p;
    ASSERT_TRUE(p.Load(shot)) << IMG_GetError();
    EXPECT_PRED3(Near, p.At(at.lampX, at.lampY), demo::kLampGreen, 8) << p.At(at.lampX, at.lampY);

    game.Signal(SIGTERM);  // like closing the window
    EXPECT_EQ(game.Wait(60), 0) << game.Err();
    const std::string out = game.Out();
    EXPECT_EQ(out.find("demo: button clicked 2"), std::string::npos) << "one click, reported once: " << out;
}

// ---- the back end in this process

class Backend : public RealWindow {
  protected:
    void SetUp() override {
        RealWindow::SetUp();
        if (IsSkipped()) return;
        setenv("DISPLAY", display_.c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    std::unique_ptr<SdlBackend> Open(SdlOptions o = {}) {
        o.width = 320;
        o.height = 180;
        std::string error;
        auto b = SdlBackend::Open(o, error);
        EXPECT_NE(b, nullptr) << error;
        if (b) Drain(*b);
        return b;
    }
    // The window's own first events (shown, exposed, the pointer entering) are not the test's.
    static void Drain(SdlBackend& b) {
        InputEvents events;
        for (int i = 0; i < 10; ++i) {
            b.Poll(events);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // A scene that is only its camera's blue background.
    static bool StartInBlue(Engine& engine) {
        engine.RegisterScene("S", [] {
            auto& o = Engine::Current().CreateObject("MainCamera");
            o.tag = "MainCamera";
            o.AddComponent<Camera>().background = Color::Rgb(0x3366CC);
        });
        return engine.StartIn("S");
    }
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
};

TEST_F(Backend, MouseAndFirstFingerAreOnePointer) {
    using K = PointerEvent::Kind;
    struct Case {
        const char* what;
        std::vector<SDL_Event> in;
        std::vector<PointerEvent> out;
    };
    // All the cases run in order on one back end, so each must release what it pressed; a finger
    // left down would make the mouse cases after it fail. In a 320 x 180 window the fractions 0.5
    // and 0.25 become 160 and 45.
    const Case cases[] = {
        {"mouse press",
         {Mouse(SDL_MOUSEBUTTONDOWN, 10, 20), Mouse(SDL_MOUSEMOTION, 30, 40),
          Mouse(SDL_MOUSEBUTTONUP, 30, 40)},
         {{K::Down, {10, 20}}, {K::Move, {30, 40}}, {K::Up, {30, 40}}}},
        {"mouse made from a touch is not counted twice",
         {Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_TOUCH_MOUSEID),
          Mouse(SDL_MOUSEBUTTONUP, 10, 20, SDL_TOUCH_MOUSEID)},
         {}},
        {"other buttons do nothing",
         {Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, 0, SDL_BUTTON_RIGHT),
          Mouse(SDL_MOUSEBUTTONUP, 10, 20, 0, SDL_BUTTON_RIGHT)},
         {}},
        {"a finger, in fractions of the window",
         {Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), Finger(SDL_FINGERMOTION, 7, 0.75f, 0.5f),
          Finger(SDL_FINGERUP, 7, 0.75f, 0.5f)},
         {{K::Down, {160, 45}}, {K::Move, {240, 90}}, {K::Up, {240, 90}}}},
        {"only the first finger counts",
         {Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f), Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f),
          Finger(SDL_FINGERMOTION, 2, 0.8f, 0.8f), Finger(SDL_FINGERUP, 2, 0.8f, 0.8f),
          Finger(SDL_FINGERUP, 1, 0.1f, 0.1f)},
         {{K::Down, {32, 18}}, {K::Up, {32, 18}}}},
        {"the mouse waits while a finger is down",
         {Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), Mouse(SDL_MOUSEBUTTONDOWN, 5, 5),
          Mouse(SDL_MOUSEMOTION, 6, 6), Mouse(SDL_MOUSEBUTTONUP, 6, 6), Finger(SDL_FINGERUP, 1, 0.5f, 0.5f)},
         {{K::Down, {160, 90}}, {K::Up, {160, 90}}}},
    };
    auto b = Open();
    ASSERT_TRUE(b);
    ASSERT_EQ(b->ScreenSize(), (Vec2{320, 180})) << "no high-DPI scaling on a virtual display";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // SDL_PushEvent takes a pointer to a non-const event, hence the copy of each. It copies
        // the event into SDL's queue, so the loop variable may go away at once.
        for (auto e : c.in) SDL_PushEvent(&e);
        InputEvents in;
        b->Poll(in);
        EXPECT_FALSE(in.quit);
        const std::vector<PointerEvent>& got = in.pointer;
        // An assertion and not an expectation, because the loop below indexes the expected list by
        // the length of the one received.
        ASSERT_EQ(got.size(), c.out.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].kind, c.out[i].kind) << i;
            EXPECT_EQ(got[i].position, c.out[i].position) << i;
        }
    }
}

TEST_F(Backend, KeysByNameAndFocusChangesReachTheGame) {
    auto b = Open();
    ASSERT_TRUE(b);
    const Uint32 id = SDL_GetWindowID(b->window());
    // The repeat flag is what SDL sets on key presses it sends while a key is held down. With 1
    // the press must not be reported again: three events go in for Escape and two come out.
    auto key = [&](Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        e.key.windowID = id;
        return e;
    };
    auto window = [&](Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.windowID = id;
        return e;
    };
    struct Case {
        const char* what;
        std::vector<SDL_Event> in;
        std::vector<KeyEvent> keys;
        std::vector<FocusEvent> focus;
    };
    // The cases share one back end and depend on their order: the back key pressed in the second
    // is let go in the third. The expected names are SDL's own, so SDLK_a comes out as a capital
    // \"A\".
    const Case cases[] = {
        {"Escape down, held (repeats), up",
         {key(SDL_KEYDOWN, SDLK_ESCAPE), key(SDL_KEYDOWN, SDLK_ESCAPE, 1), key(SDL_KEYUP, SDLK_ESCAPE)},
         {{"Escape", true}, {"Escape", false}},
         {}},
        {"the Android back key", {key(SDL_KEYDOWN, SDLK_AC_BACK)}, {{"AC Back", true}}, {}},
        {"letters by their names",
         {key(SDL_KEYUP, SDLK_AC_BACK), key(SDL_KEYDOWN, SDLK_a)},
         {{"AC Back", false}, {"A", true}},
         {}},
        {"focus lost and gained",
         {window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {},
         {FocusEvent::Lost, FocusEvent::Gained}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (auto e : c.in) SDL_PushEvent(&e);
        InputEvents in;
        b->Poll(in);
        ASSERT_EQ(in.keys.size(), c.keys.size());
        for (size_t i = 0; i < c.keys.size(); ++i) {
            EXPECT_EQ(in.keys[i].key, c.keys[i].key) << i;
            EXPECT_EQ(in.keys[i].down, c.keys[i].down) << i;
        }
        // Whole lists are compared, so the order of lost and gained counts, and a case without
        // window events must give none.
        EXPECT_EQ(in.focus, c.focus);
    }
}

TEST_F(Backend, F11AndAltEnterToggleFullScreen) {
    auto b = Open();
    ASSERT_TRUE(b);
    // This only queues the key press; the toggle happens at the next Poll, which sizeBecomes
    // makes.
    auto press = [&](SDL_Keycode key, Uint16 mod) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        e.key.windowID = SDL_GetWindowID(b->window());
        SDL_PushEvent(&e);
    };
    // SDL's FULLSCREEN_DESKTOP flag contains the plain FULLSCREEN bit, so this is true for either
    // kind of full screen.
    auto full = [&] { return (SDL_GetWindowFlags(b->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; };
    // The drawable size follows the window: the whole display (1920 x 1080), then the window again.
    auto sizeBecomes = [&](Vec2 want) {
        // The change of size is asked of the X server and answered later by events, so each try
        // has to poll before it looks at the size.
        return WaitUntil(
            [&] {
                InputEvents ev;
                b->Poll(ev);
                return b->ScreenSize() == want;
            },
            60);  // the display's answer may take long on a loaded machine
    };
    SDL_Rect display{};
    // The display is asked for its size, so the test does not depend on the one the virtual
    // display was started with.
    ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(b->window()), &display), 0) << SDL_GetError();
    press(SDLK_F11, KMOD_NONE);
    EXPECT_TRUE(sizeBecomes({float(display.w), float(display.h)}))
        << b->ScreenSize().x << "x" << b->ScreenSize().y << " on a display of " << display.w << "x"
        << display.h;
    EXPECT_TRUE(full());
    // Leaving with the other shortcut shows that both switch the same state.
    press(SDLK_RETURN, KMOD_LALT);
    EXPECT_TRUE(sizeBecomes({320, 180})) << b->ScreenSize().x << "x" << b->ScreenSize().y;
    EXPECT_FALSE(full());
    press(SDLK_RETURN, KMOD_NONE);  // Enter alone is not the toggle
    EXPECT_FALSE(full());
}

TEST_F(Backend, ClosingTheWindowQuits) {
    auto b = Open();
    ASSERT_TRUE(b);
    // Two ways to close are tried on the same back end: SDL's quit event, then the close event of
    // the window. The fresh InputEvents in each pass keeps the first quit from counting for the
    // second.
    for (int kind = 0; kind < 2; ++kind) {
        SDL_Event e{};
        if (kind == 0) {
            e.type = SDL_QUIT;
        } else {
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_CLOSE;
            e.window.windowID = SDL_GetWindowID(b->window());
        }
        SDL_PushEvent(&e);
        InputEvents got;
        b->Poll(got);
        EXPECT_TRUE(got.quit) << kind;
    }
}

// Minimised, the back end waits for the window to come back, and that time is not game time.
TEST_F(Backend, TimeAwayIsNotCounted) {
    auto b = Open();
    ASSERT_TRUE(b);
    // Called once before the pause, so the readings checked at the end are not the back end's
    // first.
    b->FrameSeconds();
    // Held down as the window goes: released, so nothing stays pressed.
    SDL_Event down = Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    SDL_PushEvent(&down);
    SDL_Event away{};
    away.type = SDL_WINDOWEVENT;
    away.window.event = SDL_WINDOWEVENT_MINIMIZED;
    away.window.windowID = SDL_GetWindowID(b->window());
    SDL_PushEvent(&away);
    // Poll blocks this thread while the window is minimised, so the event that brings it back must
    // come from another one. SDL allows events to be pushed from any thread, and the window id is
    // captured by value.
    std::thread back([id = away.window.windowID] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_RESTORED;
        e.window.windowID = id;
        SDL_PushEvent(&e);
    });
    const auto start = std::chrono::steady_clock::now();
    InputEvents in;
    b->Poll(in);
    const std::vector<PointerEvent>& got = in.pointer;
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Joined before the assertions: a failing ASSERT returns from the test, and destroying a
    // thread that is still joinable ends the whole process.
    back.join();
    // The helper's 300 ms began a little before the clock was read, so the measured wait can be
    // slightly shorter; 0.25 leaves room for that.
    EXPECT_GE(waited, 0.25) << "it waited for the window";
    EXPECT_FALSE(in.quit);
    // Only the press was pushed. The second event, the release, is made by the back end itself
    // when the window goes.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].kind, PointerEvent::Kind::Up);
    ASSERT_FALSE(in.focus.empty());
    EXPECT_EQ(in.focus[0], FocusEvent::Minimised) << "the game hears that it was minimised";
    // The first reading after the return is exactly zero, so the 300 ms away do not reach the game
    // as one long step. The next one measures ordinary time again.
    EXPECT_EQ(b->FrameSeconds(), 0.0);
    EXPECT_LT(b->FrameSeconds(), 0.2) << "and frames go on as before";
}

TEST_F(Backend, RequestedScreenshotShowsTheFrame) {
    auto b = Open();
    ASSERT_TRUE(b);
    TempDir dir;
    const std::string file = (dir.path / "shot.png").string();
    PreferencesStore prefs;
    {
        Engine engine(*b, prefs);
        ASSERT_TRUE(StartInBlue(engine));
        engine.RunFrame();
        EXPECT_TRUE(b->RequestScreenshot(file));
        engine.RunFrame();
    }
    Picture p;
    ASSERT_TRUE(p.Load(file)) << IMG_GetError();
    EXPECT_EQ(p.w, 320);
    EXPECT_EQ(p.h, 180);
    EXPECT_PRED3(Near, p.At(160, 90), 0x3366CC, 2) << p.At(160, 90);
}

TEST_F(Backend, F12TakesTheFirstFreeNumberAcrossRunsAndNeverWritesOverAPicture) {
    TempDir dir;
    const std::filesystem::path shots = dir.path / "Pictures" / "game";
    std::filesystem::create_directories(shots);
    std::ofstream(shots / "shot-002.png") << "an earlier picture";
    std::filesystem::create_symlink("/dev/null", shots / "shot-004.png");
    // Two runs: F12 twice in the first, once in the second.
    for (int presses : {2, 1}) {
        SdlOptions o;
        o.screenshotFolder = shots.string();
        o.screenshotPrefix = "shot";
        auto b = Open(o);
        ASSERT_TRUE(b);
        PreferencesStore prefs;
        Engine engine(*b, prefs);
        ASSERT_TRUE(StartInBlue(engine));
        for (int i = 0; i < presses; ++i) {
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = SDLK_F12;
            e.key.windowID = SDL_GetWindowID(b->window());
            SDL_PushEvent(&e);
            engine.RunFrame();
        }
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(shots))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"shot-001.png", "shot-002.png", "shot-003.png", "shot-004.png",
                                               "shot-005.png"}))
        << "no picture left half-written under another name either";
    std::ifstream earlier(shots / "shot-002.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(earlier), {}), "an earlier picture");
    EXPECT_TRUE(std::filesystem::is_symlink(shots / "shot-004.png"));
    for (const char* made : {"shot-001.png", "shot-003.png", "shot-005.png"}) {
        Picture p;
        ASSERT_TRUE(p.Load((shots / made).string())) << made << ": " << IMG_GetError();
        EXPECT_PRED3(Near, p.At(160, 90), 0x3366CC, 2) << made;
    }
}

TEST_F(Backend, LanguageFromTheOptionsElseTheDevice) {
    const char* saved = std::getenv("LANG");
    // Copied because setenv may invalidate the pointer that getenv returned. Afterwards `saved` is
    // only compared with null, to tell a variable that was unset from an empty one.
    const std::string keep = saved ? saved : "";
    // By the usual locale rules these can take precedence over LANG, so a value from the user's
    // session could hide the one set below.
    for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"}) unsetenv(v);
    setenv("LANG", "uk_UA.UTF-8", 1);
    {
        auto b = Open();
        ASSERT_TRUE(b);
        EXPECT_EQ(b->Language(), "uk");
    }
    {
        SdlOptions o;
        o.language = "ru";
        auto b = Open(o);
        ASSERT_TRUE(b);
        // LANG still says uk here, so \"ru\" can only have come from the option.
        EXPECT_EQ(b->Language(), "ru");
    }
    if (saved)
        setenv("LANG", keep.c_str(), 1);
    else
        unsetenv("LANG");
}

TEST_F(Backend, WithoutASoundDeviceClipsKeepTime) {
    auto b = Open();
    ASSERT_TRUE(b);
    // The tests run with SDL's dummy driver, which the back end reports as silent; playing and
    // stopping must work all the same.
    EXPECT_TRUE(b->silent());
    PreferencesStore prefs;
    Engine engine(*b, prefs);
    AudioClip clip;
    clip.name = "beep";
    // Long enough that the clip cannot run out between Play and the check after it. Only Stop may
    // end it here.
    clip.length = 10;
    b->Audio().Play(3, clip, false, 1);
    EXPECT_TRUE(b->Audio().IsPlaying(3));
    b->Audio().Stop(3);
    EXPECT_FALSE(b->Audio().IsPlaying(3));
}

// A scene's pictures are made on workers while the black of a scene change covers the window, so its first
// visible frame draws them all at once; the pictures of the scene before go with it.
TEST_F(Backend, AScenesPicturesAreReadyBeforeItsFirstFrameAndGoWithIt) {
    SdlOptions o;
    o.pictureThreads = 2;
    auto b = Open(o);
    ASSERT_TRUE(b);
    PreferencesStore prefs;
    Engine engine(*b, prefs);
    auto camera = [] {
        auto& c = Engine::Current().CreateObject("MainCamera");
        c.tag = "MainCamera";
        c.SetPosition({0, 0, -10});
        c.AddComponent<Camera>().orthographicSize = 1;
    };
    // The path serves both as the object's name and as its picture. The sprite is set before the
    // object is switched off, so a hidden object still has a picture to ask for.
    auto sprite = [](const char* path, float x, bool shown) {
        auto& s = Engine::Current().CreateObject(path);
        s.SetPosition({x, 0, 0});
        s.AddComponent<SpriteRenderer>().SetSprite(path);
        s.SetActive(shown);
    };
    engine.RegisterScene("A", [&] {
        camera();
        sprite("Demo/Soldier", -0.5f, true);
        sprite("Demo/Enemy", 0.5f, true);
    });
    // Filled in when scene B is built, so it is null until LoadScene has taken effect. The object
    // belongs to the scene; the test only keeps its address to switch it off.
    SceneObject* cover = nullptr;
    engine.RegisterScene("B", [&] {
        camera();
        sprite("Demo/Crate", 0, true);
        sprite("UI/IconStar", 1, false);
        auto& over = Engine::Current().CreateObject("Over");
        // The high order puts the canvas above the rest, and the filled black image makes it cover
        // the whole window, which is what drawStats reports as covered.
        over.AddComponent<Canvas>().sortOrder = 1000;
        auto& black = Engine::Current().CreateObject("Black", &over);
        black.AddComponent<UIRect>().Fill();
        black.AddComponent<Image>().color = Color::Black();
        cover = &black;
    });
    ASSERT_TRUE(engine.StartIn("A"));
    for (int i = 0; i < 3; ++i) engine.RunFrame();
    // One texture for each of A's two sprites, the state that the zero after the change is
    // compared with.
    EXPECT_EQ(b->sprites().textures(), 2u);

    engine.LoadScene("B");
    engine.RunFrame();  // A's last frame; B is built at its end
    EXPECT_EQ(b->sprites().textures(), 0u) << "A's pictures went with it";
    EXPECT_EQ(b->atlas().pages(), 1u) << "A's page went; B's is planned for the pictures it asks for";
    EXPECT_GT(b->atlas().usedBytes(), 0u);
    // The workers need an unknown number of frames, so the loop runs until nothing is waiting but
    // gives up after 300. The check after it tells the two endings apart. The cover must hold in
    // each of these frames.
    for (int i = 0; i < 300 && b->sprites().waiting() > 0; ++i) {
        engine.RunFrame();
        EXPECT_TRUE(b->drawStats().covered);
    }
    EXPECT_EQ(b->sprites().waiting(), 0u);
    EXPECT_EQ(b->sprites().textures(), 2u) << "the crate, and the star that is not shown yet";
    ASSERT_TRUE(cover);
    // With the black gone the next frame is the first in which B is seen. It must rasterise
    // nothing, and at least one drawn piece shows that the frame was not simply empty.
    cover->SetActive(false);
    engine.RunFrame();
    EXPECT_FALSE(b->drawStats().covered);
    EXPECT_EQ(b->sprites().rasterisedThisFrame(), 0);
    EXPECT_GE(b->drawStats().pieces, 1);
}

TEST_F(Backend, F3ShowsTheFrameRateAtTheTopLeft) {
    auto b = Open();
    ASSERT_TRUE(b);
    TempDir dir;
    PreferencesStore prefs;
    Engine engine(*b, prefs);
    engine.RegisterScene("S", [] {
        auto& o = Engine::Current().CreateObject("MainCamera");
        o.tag = "MainCamera";
        o.AddComponent<Camera>().background = Color::Rgb(0xE0E0E0);
    });
    ASSERT_TRUE(engine.StartIn("S"));
    // The key press is only queued by SDL_PushEvent; the frame run after it polls the event and
    // switches the display.
    auto f3 = [&] {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_F3;
        e.key.windowID = SDL_GetWindowID(b->window());
        SDL_PushEvent(&e);
        engine.RunFrame();
    };
    auto corner = [&](const char* name) {
        const std::string file = (dir.path / name).string();
        // The request comes before the frame, which then draws and writes the file, so the pixel
        // is from a frame drawn after the last key press.
        b->RequestScreenshot(file);
        engine.RunFrame();
        Picture p;
        EXPECT_TRUE(p.Load(file)) << IMG_GetError();
        // If loading failed, the expectation above has already failed the test; black is returned
        // only so that no pixel of an empty picture is read.
        return p.w > 0 ? p.At(1, 1) : Rgb{};
    };
    f3();
    EXPECT_TRUE(b->showingFrameRate());
    // The rate is counted over half a second.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(700);
    while (std::chrono::steady_clock::now() < until) engine.RunFrame();
    // The background is 0xE0, or 224, in each channel, so a red below 0xA0, or 160, can only come
    // from something dark drawn over it.
    EXPECT_LT(corner("on.png").r, 0xA0) << "the note's dark box";
    f3();
    EXPECT_FALSE(b->showingFrameRate());
    EXPECT_PRED3(Near, corner("off.png"), 0xE0E0E0, 2);
}

// On the GPU renderer of a real window, the frame cut where opaque pieces hide it, its pictures' clear
// margins left out and their opaque parts drawn without blending, is the frame of every picture drawn whole
// and blended, pixel for pixel, at every scroll of the layers; it fills the window fewer times over, in a
// few calls.
TEST_F(Backend, AFrameCutAndDrawnUnblendedIsTheFrameDrawnWhole) {
    SdlOptions o;
    o.width = 640;
    o.height = 360;
    std::string error;
    auto b = SdlBackend::Open(o, error);
    ASSERT_TRUE(b) << error;
    Drain(*b);
    const int w = static_cast<int>(b->ScreenSize().x), h = static_cast<int>(b->ScreenSize().y);
    Resources::SetArtFolder(TestArt());
    sdl::Painter painter(b->renderer(), b->sprites(), b->texts(), &b->atlas());
    ASSERT_TRUE(painter.cutting()) << "renderer " << b->rendererName();
    PreferencesStore prefs;
    std::vector<uint32_t> cut(static_cast<size_t>(w) * h), whole(cut.size());
    auto draw = [&](Engine& engine, bool on, std::vector<uint32_t>& into) {
        painter.Cut(on);
        painter.Draw(engine, b->ScreenSize());
        ASSERT_EQ(SDL_RenderReadPixels(b->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, into.data(), w * 4),
                  0)
            << SDL_GetError();
        SDL_RenderPresent(b->renderer());
    };
    for (const float scroll : {0.0f, 0.31f, 0.77f}) {
        SCOPED_TRACE(scroll);
        Engine engine(*b, prefs);
        auto& cam = engine.CreateObject("MainCamera");
        cam.tag = "MainCamera";
        cam.SetPosition({0, 0, -10});
        cam.AddComponent<Camera>().orthographicSize = h / 200.0f;  // 100 pixels a unit
        BuildBackdropFrame(
            engine,
            [&]() -> SceneObject& {
                auto& canvas = engine.CreateObject("Canvas");
                canvas.AddComponent<Canvas>();
                return canvas;
            }(),
            scroll);
        draw(engine, true, cut);
        const sdl::DrawStats cutStats = painter.stats();
        draw(engine, false, whole);
        const sdl::DrawStats& wholeStats = painter.stats();
        int firstX, firstY;
        EXPECT_EQ(DifferingPixels(cut, whole, w, 2, firstX, firstY), 0)
            << "first at " << firstX << ", " << firstY;
        EXPECT_GT(cutStats.opaque, 0) << "the sky, the hills, the ground and the buttons are opaque inside";
        EXPECT_EQ(wholeStats.opaque, 0);
        EXPECT_EQ(cutStats.pieces, wholeStats.pieces) << "the same pieces asked for";
        EXPECT_LT(cutStats.overdraw, 0.8 * wholeStats.overdraw)
            << cutStats.overdraw << " against " << wholeStats.overdraw;
        EXPECT_LE(cutStats.batches, 4) << "opaque pieces share batches: a few calls, not one a layer";
    }
    Resources::Clear();
}

// ---- pictures kept between runs of the program

TEST_F(RealWindow, TheSecondStartRasterisesNothingAndADamagedCacheIsMadeAgain) {
    TempDir dir;
    const std::filesystem::path cache = dir.path / "cache";
    auto start = [&](const std::string& cacheHome, std::string* err = nullptr, std::string* out = nullptr) {
        Process game({FM_GAME_BINARY, "--window", "640x360", "--frames", "20", "--frame-stats", "--prefs",
                      (dir.path / "prefs.json").string()},
                     {"DISPLAY=" + display_, "SDL_AUDIODRIVER=dummy", "XDG_CACHE_HOME=" + cacheHome},
                     dir.path);
        EXPECT_EQ(game.Wait(120), 0) << game.Err();
        if (err) *err = game.Err();
        if (out) *out = game.Out();
        int made = -1, read = -1;
        const std::string text = game.Out();
        const size_t at = text.find("pictures rasterised ");
        EXPECT_NE(at, std::string::npos) << text;
        if (at != std::string::npos)
            std::sscanf(text.c_str() + at, "pictures rasterised %d from-cache %d", &made, &read);
        return std::pair{made, read};
    };
    std::string stats;
    const auto first = start(cache.string(), nullptr, &stats);
    EXPECT_GT(first.first, 0);
    EXPECT_EQ(first.second, 0);
    // A window's frames also say how many times over they filled it.
    double mean = -1, most = -1;
    const size_t filled = stats.find("overdraw mean ");
    ASSERT_NE(filled, std::string::npos) << stats;
    ASSERT_EQ(std::sscanf(stats.c_str() + filled, "overdraw mean %lf max %lf", &mean, &most), 2) << stats;
    EXPECT_GT(mean, 0);
    EXPECT_LE(mean, most);
    const auto second = start(cache.string());
    EXPECT_EQ(second.first, 0) << "every picture of the loading screen came from the cache";
    EXPECT_EQ(second.second, first.first);
    // Every entry damaged: none is trusted, each is made again, and the game starts as ever.
    for (const auto& e : std::filesystem::directory_iterator(cache / "forward-march"))
        std::filesystem::resize_file(e.path(), std::filesystem::file_size(e.path()) / 2);
    const auto damaged = start(cache.string());
    EXPECT_EQ(damaged.first, first.first);
    // A cache folder that cannot be: one line says so, and the game plays.
    std::ofstream(dir.path / "file") << "not a folder";
    std::string err;
    const auto nowhere = start((dir.path / "file").string(), &err);
    EXPECT_EQ(nowhere.first, first.first);
    EXPECT_NE(err.find("drawn anew"), std::string::npos) << err;
}

}  // namespace
}  // namespace fm::test

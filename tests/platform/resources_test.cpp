// Sprites and clips by resource path, the headless audio device, and the device's language.
#include "platform/resources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/report.h"
#include "platform/system.h"
#include "temp_dir.h"

namespace fm {
namespace {

namespace fs = std::filesystem;

// Folders of its own for art and sounds, given back at the end.
struct TempFolders {
    TempDir dir{"fm_res"};
    const fs::path& root = dir.path;
    // Read while the members are set up, before the constructor's body points Resources elsewhere.
    // The destructor's body puts them back before dir, the first member, is destroyed.
    fs::path oldArt = Resources::ArtFolder(), oldSound = Resources::SoundFolder();
    TempFolders() {
        // The UI folder is needed because sprite paths such as "UI/Panel" name it, and an ofstream
        // does not create folders.
        fs::create_directories(root / "art" / "UI");
        fs::create_directories(root / "sounds");
        Resources::SetArtFolder(root / "art");
        Resources::SetSoundFolder(root / "sounds");
    }
    ~TempFolders() {
        Resources::SetArtFolder(oldArt);
        Resources::SetSoundFolder(oldSound);
    }
    void Art(const std::string& path, const std::string& text) const {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before a test loads it.
        std::ofstream(root / "art" / (path + ".svg")) << text;
    }
    // A mono 16-bit PCM WAV of the given length.
    void Wav(const std::string& name, float seconds) const {
        // Rounded to whole samples before doubling, so the byte count stays even: 0.25 s is 2000
        // samples and 4000 bytes.
        const uint32_t rate = 8000, bytes = static_cast<uint32_t>(seconds * rate) * 2;
        std::ofstream f(root / "sounds" / name, std::ios::binary);
        // Copies the number as it lies in memory, which gives the little-endian order WAV needs on
        // a little-endian machine.
        auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
        f << "RIFF";
        // The size of all that follows this field: 4 for "WAVE", 24 for the format chunk with its
        // header, 8 for the data chunk's header, then the samples.
        u32(36 + bytes);
        f << "WAVEfmt ";
        u32(16);
        // Format 1 is plain PCM, and the next field is the one channel.
        u16(1);
        u16(1);
        u32(rate);
        // Bytes a second, then bytes a sample, then bits a sample. They have to agree with the
        // rate and with the two bytes a sample counted above.
        u32(rate * 2);
        u16(2);
        u16(16);
        f << "data";
        u32(bytes);
        f << std::string(bytes, '\0');
    }
};

TEST(Resources, SpriteSizesComeFromTheSvgsWidthAndHeight) {
    TempFolders t;
    t.Art("UI/Panel",
          R"(<svg xmlns="http://www.w3.org/2000/svg" width="380px" height="120px" viewBox="0 0 380 120">
<rect width="10" height="10"/></svg>)");
    t.Art("UI/Plain",
          "<?xml version=\"1.0\"?>\n<!-- a comment -->\n<svg\n  width=\"64\"\n  height=\"32.5\">\n</svg>");
    // With no size on the root element, the last two numbers of its viewBox serve. The rect's 5 x
    // 5 must not be taken for the picture's size; in NoSize it is the only size there is, and the
    // sprite is refused.
    t.Art("UI/ViewBoxOnly", R"(<svg viewBox="0 0 200 100"><rect width="5" height="5"/></svg>)");
    t.Art("UI/NoSize", R"(<svg><rect width="5" height="5"/></svg>)");
    // Sizes no picture can have: beyond a float (it would be infinite), or absurdly large.
    t.Art("UI/Endless", R"(<svg width=")" + std::string(60, '9') + R"(" height="10"></svg>)");
    t.Art("UI/Vast", R"(<svg viewBox="0 0 1000000 10"></svg>)");
    struct Case {
        const char* path;
        float w, h;
    };
    for (const Case& c :
         {Case{"UI/Panel", 380, 120}, Case{"UI/Plain", 64, 32.5f}, Case{"UI/ViewBoxOnly", 200, 100}}) {
        SCOPED_TRACE(c.path);
        SpriteRef s = Resources::LoadSprite(c.path);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->path, c.path);
        EXPECT_FLOAT_EQ(s->width, c.w);
        EXPECT_FLOAT_EQ(s->height, c.h);
        // A hundred picture units make one world unit: the 380 wide panel is 3.8 across.
        EXPECT_FLOAT_EQ(s->WorldWidth(), c.w / 100);
        EXPECT_EQ(Resources::LoadSprite(c.path), s) << "loaded once and shared";
    }
    for (const char* unusable : {"UI/NoSize", "UI/Endless", "UI/Vast"}) {
        // New for each path, so a message about one sprite can't satisfy the check for the next.
        ReportCapture log;
        EXPECT_FALSE(Resources::LoadSprite(unusable)) << unusable;
        EXPECT_TRUE(log.Has("has no width and height")) << unusable;
    }
    // A missing file, a missing folder and an empty path each give a null sprite.
    EXPECT_FALSE(Resources::LoadSprite("UI/Missing"));
    EXPECT_FALSE(Resources::LoadSprite("Nowhere/At/All"));
    EXPECT_FALSE(Resources::LoadSprite(""));
}

TEST(Resources, ClipsKnowTheirLengthAndMissingOnesAreNull) {
    TempFolders t;
    t.Wav("03_click.wav", 0.25f);
    ClipRef c = Resources::LoadClip("03_click.wav");
    ASSERT_TRUE(c);
    EXPECT_NEAR(c->length, 0.25f, 1e-4f);
    EXPECT_FALSE(Resources::LoadClip("99_none.wav"));
}

// A world with one source, ready to play a half-second clip. The folders come first because the
// constructor writes the file there and loads it, and so they also outlast the engine.
struct AudioWorld {
    TempFolders folders;
    HeadlessBackend backend;
    PreferencesStore prefs;
    Engine engine{backend, prefs};
    // Points at a component that belongs to the engine's object, so it must not be used once that
    // object has been destroyed.
    AudioSource* source = nullptr;
    AudioWorld() {
        folders.Wav("click.wav", 0.5f);
        source = &engine.CreateObject("Sound").AddComponent<AudioSource>();
        source->clip = Resources::LoadClip("click.wav");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame();
    }
};

TEST(HeadlessAudio, AClipPlaysForItsLengthEvenWhileTheGameIsPaused) {
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        AudioWorld w;
        EXPECT_FALSE(w.source->IsPlaying());
        Time::SetTimeScale(scale);
        w.source->Play();
        EXPECT_TRUE(w.source->IsPlaying());
        // At 60 frames a second the half-second clip lasts 30 frames. 28 fall short of its end and
        // 32 are past it, so rounding by a frame does not matter.
        w.Frames(28);
        EXPECT_TRUE(w.source->IsPlaying());
        w.Frames(4);
        EXPECT_FALSE(w.source->IsPlaying());
        // The channel still names its last clip after the sound has ended.
        EXPECT_EQ(w.backend.silentAudio().ClipOn(w.source->channel()), "click.wav");
    }
}

TEST(HeadlessAudio, LoopKeepsPlayingPauseAndStopEndIt) {
    AudioWorld w;
    w.source->loop = true;
    w.source->Play();
    // More than six times the clip's length, so it must have started over several times.
    w.Frames(200);
    EXPECT_TRUE(w.source->IsPlaying());
    w.source->Pause();
    EXPECT_FALSE(w.source->IsPlaying());
    w.source->Play();  // from the beginning again
    EXPECT_TRUE(w.source->IsPlaying());
    w.source->Stop();
    EXPECT_FALSE(w.source->IsPlaying());
    w.source->loop = false;
    w.source->Play();
    w.source->Pause();
    // A paused source does not start again by itself as frames pass.
    w.Frames(10);
    EXPECT_FALSE(w.source->IsPlaying());
    // One for each call to Play so far: the first, the one after Pause and the one after loop was
    // cleared. Going round the loop adds none.
    EXPECT_EQ(w.backend.silentAudio().plays(), 3);
    w.source->clip = nullptr;
    w.source->Play();  // no clip: nothing happens
    EXPECT_EQ(w.backend.silentAudio().plays(), 3);
}

TEST(HeadlessAudio, VolumeIsKeptWithinZeroAndOne) {
    AudioWorld w;
    const std::pair<float, float> cases[] = {
        {0.5f, 0.5f}, {2.0f, 1.0f}, {-1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}};
    for (auto [asked, kept] : cases) {
        w.source->SetVolume(asked);
        EXPECT_EQ(w.source->volume(), kept) << asked;
    }
}

TEST(HeadlessAudio, ADestroyedSourceGivesItsChannelBack) {
    AudioWorld w;
    // Taken now, because the source is gone by the time the channel is looked at again.
    const uint32_t channel = w.source->channel();
    w.source->Play();
    Destroy(w.source->object());
    // Destroy does not act at once: the channel still has its one play here and loses it in the
    // frame that follows.
    EXPECT_EQ(w.backend.silentAudio().plays(channel), 1);
    w.Frames(1);
    EXPECT_EQ(w.backend.silentAudio().ClipOn(channel), "");
    EXPECT_FALSE(w.backend.silentAudio().IsPlaying(channel));
    // Nothing of it is kept: a battle's thousands of short-lived sources leave no trace.
    EXPECT_EQ(w.backend.silentAudio().plays(channel), 0);
}

TEST(Device, LanguageIsTheLowerCaseCodeOfTheLocale) {
    HeadlessBackend backend;
    PreferencesStore prefs;
    // System takes no backend as an argument; it answers from the one this engine was built on.
    Engine engine(backend, prefs);
    // The code is what comes before the first "_", "-", "." or "@", in lower case. "C" and "POSIX"
    // name no language and give English.
    const std::pair<const char*, const char*> cases[] = {{"ru_RU.UTF-8", "ru"}, {"en", "en"},
                                                         {"UK-ua", "uk"},       {"C", "en"},
                                                         {"POSIX", "en"},       {"de@euro", "de"}};
    for (auto [locale, code] : cases) {
        backend.SetLanguage(locale);
        EXPECT_EQ(System::Language(), code) << locale;
    }
    System::OpenUrl("https://example.org/game");
    EXPECT_EQ(backend.opened().back(), "https://example.org/game");
    // A player who presses the button all day does not fill the memory with addresses.
    for (int i = 0; i < 1000; ++i) System::OpenUrl("https://example.org/" + std::to_string(i));
    // The oldest addresses are dropped: the latest is still at the back, while the count goes on
    // to 1 + 1000.
    EXPECT_EQ(backend.opened().size(), HeadlessBackend::kKeptUrls);
    EXPECT_EQ(backend.opened().back(), "https://example.org/999");
    EXPECT_EQ(backend.openedCount(), 1001u);
}

}  // namespace
}  // namespace fm
